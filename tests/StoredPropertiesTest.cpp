/*
 * Checks that property lists written with PropertyListWriter are applied by _SetProperties to
 * controls and windows, read back through each class record's getters and reach the Qt widgets
 * underneath. Each case lists one entry per property declared by the class and its bases. The
 * entries are first checked against those declarations, so a declared property without an entry,
 * or one with the wrong type or declaring class, fails. Each control and window case runs twice,
 * once with the list applied before Constructor and once after. Further tests set single
 * properties through a record's setter, apply a list that fails partway, look names up ignoring
 * case, and keep a popup menu's stored selection until it has rows.
 */
#include "TestWindow.h"

#include "platform/object/Text.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One stored entry: the name as a list spells it, its value, and the type and class that
// declare the property.
struct Entry {
    std::string name;
    PropertyValue value;
    // Chooses the writer call in Encode and must equal the declared type.
    PropertyType type;
    // The name of the class record expected to declare the property.
    std::string declaredIn;
};

// Writes the entries in the given order, each with the writer call for its type. The variant must
// hold the alternative that call reads, or std::get throws std::bad_variant_access. Integer and
// ButtonFrameStyle share the integer form. FontUnits is held as an int and narrowed to one byte.
std::string Encode(const std::vector<Entry>& entries)
{
    PropertyListWriter writer;
    for (const Entry& entry : entries) {
        switch (entry.type) {
        case PropertyType::Boolean:
            writer.Boolean(entry.name, std::get<bool>(entry.value));
            break;
        case PropertyType::Integer:
        case PropertyType::ButtonFrameStyle:
            writer.Integer(entry.name, std::get<std::int32_t>(entry.value));
            break;
        case PropertyType::Color:
            writer.Color(entry.name, std::get<std::uint32_t>(entry.value));
            break;
        case PropertyType::Single:
            writer.Single(entry.name, std::get<float>(entry.value));
            break;
        case PropertyType::String:
            writer.String(entry.name, std::get<std::string>(entry.value));
            break;
        case PropertyType::FontUnits:
            writer.FontUnits(entry.name, static_cast<std::uint8_t>(std::get<std::int32_t>(entry.value)));
            break;
        }
    }
    return writer.Take();
}

// Concatenates the parts in order, so the list is written in the order the parts are given.
std::vector<Entry> Joined(std::initializer_list<std::vector<Entry>> parts)
{
    std::vector<Entry> entries;
    for (const auto& part : parts)
        entries.insert(entries.end(), part.begin(), part.end());
    return entries;
}

// Properties shared by every control case, declared on Control and RectControl. The widget checks
// expect Name Probe and Index 7 as object name Probe_7, Left, Top, Width and Height as geometry
// (11, 12, 130, 24), and Enabled, Visible and TabStop false.
const std::vector<Entry> controlEntries{
    {"Name", std::string("Probe"), PropertyType::String, "Control"},
    {"Index", 7, PropertyType::Integer, "Control"},
    {"Left", 11, PropertyType::Integer, "RectControl"},
    {"Top", 12, PropertyType::Integer, "RectControl"},
    {"Width", 130, PropertyType::Integer, "RectControl"},
    {"Height", 24, PropertyType::Integer, "RectControl"},
    {"LockLeft", false, PropertyType::Boolean, "RectControl"},
    {"LockTop", true, PropertyType::Boolean, "RectControl"},
    {"LockRight", true, PropertyType::Boolean, "RectControl"},
    {"LockBottom", false, PropertyType::Boolean, "RectControl"},
    {"TabPanelIndex", 3, PropertyType::Integer, "Control"},
    {"TabIndex", 5, PropertyType::Integer, "RectControl"},
    {"TabStop", false, PropertyType::Boolean, "RectControl"},
    {"Enabled", false, PropertyType::Boolean, "RectControl"},
    {"Visible", false, PropertyType::Boolean, "RectControl"},
    {"HelpTag", std::string("Tip"), PropertyType::String, "RectControl"},
    {"AutoDeactivate", false, PropertyType::Boolean, "RectControl"},
    {"InitialParent", std::string("Panel"), PropertyType::String, "RectControl"}};

// Font properties with the same values for every class that declares them. The widget checks
// expect family Serif, 13.5 points, and bold, italic and underline all on.
std::vector<Entry> FontEntries(const std::string& declaredIn)
{
    return {{"TextFont", std::string("Serif"), PropertyType::String, declaredIn},
            {"TextSize", 13.5F, PropertyType::Single, declaredIn},
            {"TextUnit", 2, PropertyType::FontUnits, declaredIn},
            {"Bold", true, PropertyType::Boolean, declaredIn},
            {"Italic", true, PropertyType::Boolean, declaredIn},
            {"Underline", true, PropertyType::Boolean, declaredIn}};
}

std::vector<Entry> DataEntries(const std::string& declaredIn)
{
    return {{"DataSource", std::string("Source"), PropertyType::String, declaredIn},
            {"DataField", std::string("Field"), PropertyType::String, declaredIn}};
}

// Every entry reads back through the class record's getter as it was stored.
void ExpectReadsBack(const Object& object, const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        const PropertyDecl* property = object.classRecord().FindProperty(entry.name);
        ASSERT_NE(property, nullptr) << entry.name;
        EXPECT_EQ(property->get(object), entry.value) << entry.name;
    }
}

// The entries name every property the class and its bases declare, each with the declared type
// and declaring class.
void ExpectEntriesMatchTheDeclarations(const ClassRecord& record, const std::vector<Entry>& entries)
{
    // Walks from the class up its Base chain and stops at Object, so Object's own properties need
    // no entries. Names compare ignoring case, as stored lists may spell them differently, such as
    // Multiline for MultiLine.
    for (const ClassRecord* declaring = &record; declaring != &Object::Record(); declaring = declaring->Base()) {
        for (const PropertyDecl& property : declaring->Properties()) {
            const auto entry = std::ranges::find_if(
                entries, [&](const Entry& candidate) { return EqualsIgnoringCase(candidate.name, property.name); });
            ASSERT_NE(entry, entries.end()) << property.name << " of " << declaring->Name() << " has no entry";
            // An entry fails if its property is declared by another class in the chain. For
            // example, AutomaticallyCheckSpelling is expected on TextEdit, not on TextField.
            EXPECT_EQ(declaring->Name(), entry->declaredIn) << property.name;
            EXPECT_EQ(property.type, entry->type) << property.name;
        }
    }
}

struct ControlCase {
    std::string name;
    const ClassRecord* record;
    std::vector<Entry> entries;
    // Checks the widget state specific to the class, after the shared checks in the test.
    std::function<void(QWidget&)> expectWidget;
};

void PrintTo(const ControlCase& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<ControlCase> controlCases{
    {"PopupMenu", &PopupMenu::Record(),
     Joined({controlEntries,
             {{"InitialValue", std::string("a\nb\r\nc"), PropertyType::String, "PopupMenu"},
              {"ListIndex", 2, PropertyType::Integer, "PopupMenu"}},
             FontEntries("PopupMenu"), DataEntries("PopupMenu")}),
     [](QWidget& widget) {
         const auto& comboBox = dynamic_cast<QComboBox&>(widget);
         // InitialValue "a\nb\r\nc" must give three rows, with both line-break forms splitting,
         // and ListIndex 2 must select the last.
         ASSERT_EQ(comboBox.count(), 3);
         EXPECT_EQ(comboBox.itemText(0), "a");
         EXPECT_EQ(comboBox.itemText(1), "b");
         EXPECT_EQ(comboBox.itemText(2), "c");
         EXPECT_EQ(comboBox.currentIndex(), 2);
     }},
    {"Label", &Label::Record(),
     Joined({controlEntries,
             {{"Text", std::string("Target IP"), PropertyType::String, "Label"},
              {"TextAlign", 3, PropertyType::Integer, "Label"},
              {"TextColor", 0x00123456U, PropertyType::Color, "Label"},
              {"Multiline", true, PropertyType::Boolean, "Label"},
              {"Selectable", true, PropertyType::Boolean, "Label"},
              {"Transparent", false, PropertyType::Boolean, "Label"}},
             FontEntries("Label"), DataEntries("Label")}),
     [](QWidget& widget) {
         const auto& label = dynamic_cast<QLabel&>(widget);
         EXPECT_EQ(label.text(), "Target IP");
         // The test expects TextAlign 3 to give right alignment, vertically centred.
         EXPECT_EQ(label.alignment(), Qt::AlignRight | Qt::AlignVCenter);
         // The low three bytes of the colour are red, green and blue, so 0x00123456 gives 0x12,
         // 0x34 and 0x56.
         EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
         EXPECT_TRUE(label.wordWrap());
         EXPECT_EQ(label.textInteractionFlags(), Qt::TextSelectableByMouse);
         // Transparent false is expected to turn background filling on.
         EXPECT_TRUE(label.autoFillBackground());
     }},
    {"TextField", &TextField::Record(),
     Joined({controlEntries,
             {{"Border", false, PropertyType::Boolean, "TextField"},
              {"Password", true, PropertyType::Boolean, "TextField"},
              {"UseFocusRing", false, PropertyType::Boolean, "TextField"},
              {"TextColor", 0x00010203U, PropertyType::Color, "TextField"},
              {"BackColor", 0x00FFEEDDU, PropertyType::Color, "TextField"},
              {"Format", std::string("###"), PropertyType::String, "TextField"},
              {"AutomaticallyCheckSpelling", true, PropertyType::Boolean, "TextEdit"},
              {"CueText", std::string("address"), PropertyType::String, "TextField"},
              {"Text", std::string("10.10"), PropertyType::String, "TextField"},
              {"Mask", std::string("999"), PropertyType::String, "TextField"},
              {"ReadOnly", true, PropertyType::Boolean, "TextField"},
              {"LimitText", 5, PropertyType::Integer, "TextField"},
              {"AcceptTabs", true, PropertyType::Boolean, "TextField"},
              {"Alignment", 2, PropertyType::Integer, "TextField"}},
             FontEntries("TextField"), DataEntries("TextField")}),
     [](QWidget& widget) {
         const auto& lineEdit = dynamic_cast<QLineEdit&>(widget);
         EXPECT_EQ(lineEdit.text(), "10.10");
         EXPECT_FALSE(lineEdit.hasFrame());
         // Password true is expected to switch the echo mode to Password.
         EXPECT_EQ(lineEdit.echoMode(), QLineEdit::Password);
         EXPECT_EQ(lineEdit.palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xDD));
         EXPECT_EQ(lineEdit.palette().color(QPalette::Text), QColor(0x01, 0x02, 0x03));
         EXPECT_EQ(lineEdit.placeholderText(), "address");
         EXPECT_TRUE(lineEdit.isReadOnly());
         EXPECT_EQ(lineEdit.maxLength(), 5);
         // The test expects Alignment 2 to centre the text horizontally and vertically.
         EXPECT_EQ(lineEdit.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
     }},
    {"PushButton", &PushButton::Record(),
     Joined({controlEntries,
             {{"Caption", std::string("Send"), PropertyType::String, "PushButton"},
              {"Default", true, PropertyType::Boolean, "PushButton"},
              {"Cancel", true, PropertyType::Boolean, "PushButton"},
              {"ButtonStyle", 4, PropertyType::ButtonFrameStyle, "PushButton"}},
             FontEntries("PushButton")}),
     [](QWidget& widget) {
         const auto& button = dynamic_cast<QPushButton&>(widget);
         EXPECT_EQ(button.text(), "Send");
         // Cancel and ButtonStyle are checked only through read-back, not on the widget.
         EXPECT_TRUE(button.isDefault());
     }},
};

// The bool is true when the list is applied before Constructor.
class StoredControlProperties : public testing::TestWithParam<std::tuple<ControlCase, bool>> {};

TEST_P(StoredControlProperties, EveryDeclaredPropertyReadsBackAndReachesTheWidget)
{
    const auto& [row, beforeConstructor] = GetParam();
    // Runs before any object is made, so a class whose declarations changed fails here even if
    // every widget check would pass.
    ExpectEntriesMatchTheDeclarations(*row.record, row.entries);
    const Ref<TestWindow> window = OpenTestWindow();
    const auto control = RuntimeCheckCast<RectControl>(window->New(*row.record));
    const std::string list = Encode(row.entries);

    // Both orders must give the same widget. A list stored before Constructor has to be applied
    // when the widget is built, and one stored after must reach the existing widget.
    if (beforeConstructor) {
        _SetProperties(control, list);
        control->Constructor();
    } else {
        control->Constructor();
        _SetProperties(control, list);
    }

    ExpectReadsBack(*control, row.entries);
    ASSERT_NE(control->Widget(), nullptr);
    QWidget& widget = *control->Widget();
    // Controls are expected to sit in the window's content area, not directly in its top-level
    // widget.
    EXPECT_EQ(widget.parentWidget(), window->ContentArea());
    EXPECT_EQ(widget.objectName(), "Probe_7");
    EXPECT_EQ(widget.geometry(), QRect(11, 12, 130, 24));
    EXPECT_FALSE(widget.isEnabled());
    // isHidden is true only when the widget was hidden explicitly, so this checks Visible false
    // itself rather than whether the window is shown.
    EXPECT_TRUE(widget.isHidden());
    EXPECT_EQ(widget.toolTip(), "Tip");
    // TabStop false must clear the tab-focus bit of the focus policy.
    EXPECT_FALSE(widget.focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(widget.font().family(), "Serif");
    // Exact comparison works because 13.5 is exactly representable as a float.
    EXPECT_EQ(widget.font().pointSizeF(), 13.5);
    EXPECT_TRUE(widget.font().bold());
    EXPECT_TRUE(widget.font().italic());
    EXPECT_TRUE(widget.font().underline());
    row.expectWidget(widget);
}

INSTANTIATE_TEST_SUITE_P(Classes, StoredControlProperties,
                         testing::Combine(testing::ValuesIn(controlCases), testing::Bool()), [](const auto& row) {
                             return std::get<0>(row.param).name +
                                    (std::get<1>(row.param) ? "SetBeforeConstructor" : "SetAfterConstructor");
                         });

// MacProcID is spelled differently from the declared MacProcId, so this list also relies on
// lookups that ignore case.
const std::vector<Entry> windowEntries{{"Width", 700, PropertyType::Integer, "Window"},
                                       {"Height", 500, PropertyType::Integer, "Window"},
                                       {"MinWidth", 300, PropertyType::Integer, "Window"},
                                       {"MinHeight", 200, PropertyType::Integer, "Window"},
                                       {"MaxWidth", 1000, PropertyType::Integer, "Window"},
                                       {"MaxHeight", 900, PropertyType::Integer, "Window"},
                                       {"Frame", 3, PropertyType::Integer, "Window"},
                                       {"Title", std::string("Probe window"), PropertyType::String, "Window"},
                                       {"CloseButton", false, PropertyType::Boolean, "Window"},
                                       {"Resizeable", true, PropertyType::Boolean, "Window"},
                                       {"MaximizeButton", false, PropertyType::Boolean, "Window"},
                                       {"MinimizeButton", false, PropertyType::Boolean, "Window"},
                                       {"FullScreenButton", true, PropertyType::Boolean, "Window"},
                                       {"Composite", true, PropertyType::Boolean, "Window"},
                                       {"MacProcID", 9, PropertyType::Integer, "Window"},
                                       {"Placement", 2, PropertyType::Integer, "Window"},
                                       {"Visible", true, PropertyType::Boolean, "Window"},
                                       {"LiveResize", false, PropertyType::Boolean, "Window"},
                                       {"FullScreen", true, PropertyType::Boolean, "Window"},
                                       {"HasBackColor", true, PropertyType::Boolean, "Window"},
                                       {"BackColor", 0x00ABCDEFU, PropertyType::Color, "Window"},
                                       {"MenuBarVisible", false, PropertyType::Boolean, "Window"}};

class StoredWindowProperties : public testing::TestWithParam<bool> {};

TEST_P(StoredWindowProperties, EveryDeclaredPropertyReadsBackAndReachesTheWindow)
{
    ExpectEntriesMatchTheDeclarations(Window::Record(), windowEntries);
    // The window is made directly rather than opened, so the test controls whether the list comes
    // before or after Constructor.
    auto window = std::make_shared<TestWindow>();
    if (GetParam()) {
        _SetProperties(window, Encode(windowEntries));
        window->Constructor();
    } else {
        window->Constructor();
        _SetProperties(window, Encode(windowEntries));
    }

    ExpectReadsBack(*window, windowEntries);
    QWidget& top = *window->Widget();
    EXPECT_TRUE(top.isVisible());
    EXPECT_EQ(top.windowTitle(), "Probe window");
    // Width and Height must size the content area, not the top-level widget.
    EXPECT_EQ(window->ContentArea()->size(), QSize(700, 500));
    EXPECT_EQ(top.minimumSize(), QSize(300, 200));
    EXPECT_EQ(top.maximumSize(), QSize(1000, 900));
    // With CloseButton, MinimizeButton and MaximizeButton all false, none of the three hints may
    // remain.
    EXPECT_FALSE(top.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowMaximizeButtonHint));
    // BackColor, with HasBackColor true, must colour the content area's window role.
    EXPECT_EQ(window->ContentArea()->palette().color(QPalette::Window), QColor(0xAB, 0xCD, 0xEF));
}

INSTANTIATE_TEST_SUITE_P(Window, StoredWindowProperties, testing::Bool(), [](const auto& row) {
    return std::string(row.param ? "SetBeforeConstructor" : "SetAfterConstructor");
});

// One property set on its own after the constructor, as a running program sets it.
struct SingleSetCase {
    std::string name;
    const ClassRecord* record;
    std::string property;
    PropertyValue value;
    std::function<void(QWidget&)> expectWidget;
};

void PrintTo(const SingleSetCase& row, std::ostream* out)
{
    *out << row.name;
}

class PropertySetAlone : public testing::TestWithParam<SingleSetCase> {};

TEST_P(PropertySetAlone, ReachesTheWidgetAtOnce)
{
    const SingleSetCase& row = GetParam();
    const Ref<TestWindow> window = OpenTestWindow();
    const auto control = RuntimeCheckCast<RectControl>(window->New(*row.record));
    control->Constructor();

    // The result of FindProperty is used without a check, so each row's property must exist on its
    // record.
    row.record->FindProperty(row.property)->set(*control, row.value);

    // Checked right after the set, with no event processing between, so the change must reach the
    // widget at once.
    row.expectWidget(*control->Widget());
}

INSTANTIATE_TEST_SUITE_P(
    Properties, PropertySetAlone,
    testing::Values(
        SingleSetCase{"Left", &PopupMenu::Record(), "Left", 33,
                      [](QWidget& widget) { EXPECT_EQ(widget.geometry().left(), 33); }},
        SingleSetCase{"Bold", &PopupMenu::Record(), "Bold", true,
                      [](QWidget& widget) { EXPECT_TRUE(widget.font().bold()); }},
        SingleSetCase{"LabelText", &Label::Record(), "Text", std::string("Byte 3"),
                      [](QWidget& widget) { EXPECT_EQ(dynamic_cast<QLabel&>(widget).text(), "Byte 3"); }},
        SingleSetCase{"TextColor", &Label::Record(), "TextColor", 0x00123456U,
                      [](QWidget& widget) {
                          EXPECT_EQ(widget.palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
                      }},
        SingleSetCase{"Caption", &PushButton::Record(), "Caption", std::string("Send"),
                      [](QWidget& widget) { EXPECT_EQ(dynamic_cast<QPushButton&>(widget).text(), "Send"); }},
        SingleSetCase{"BackColor", &TextField::Record(), "BackColor", 0x00FFEEDDU,
                      [](QWidget& widget) {
                          EXPECT_EQ(widget.palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xDD));
                      }}),
    [](const auto& row) { return row.param.name; });

TEST(StoredProperties, WindowPropertySetAloneReachesTheWindowAtOnce)
{
    const Ref<TestWindow> window = OpenTestWindow(DesignedWindowList());

    Window::Record().FindProperty("Title")->set(*window, std::string("Renamed"));
    // Given as std::int32_t so the variant holds the same alternative Encode reads for Integer
    // properties.
    Window::Record().FindProperty("Width")->set(*window, std::int32_t{640});

    EXPECT_EQ(window->Widget()->windowTitle(), "Renamed");
    EXPECT_EQ(window->ContentArea()->width(), 640);
}

TEST(StoredProperties, ListThatFailsHalfwayShowsWhatItAppliedAndLaterChangesShowAtOnce)
{
    const Ref<TestWindow> window = OpenTestWindow();
    const auto label = RuntimeCheckCast<Label>(window->New(Label::Record()));
    label->Constructor();
    const std::string list = PropertyListWriter()
                                 .Integer("Left", 30)
                                 .String("Text", "Half")
                                 .Color("TextColor", 0x00123456U)
                                 .Integer("NoSuchProperty", 1)
                                 .Integer("Top", 40)
                                 .Take();

    // The fourth entry names no property. The three before it stay applied, and Top, after it, is
    // never reached.
    EXPECT_THROW(_SetProperties(label, list), PropertyListException);

    auto& widget = dynamic_cast<QLabel&>(*label->Widget());
    // The top stays 0 because the failing entry stopped the list before Top 40.
    EXPECT_EQ(widget.geometry().topLeft(), QPoint(30, 0));
    EXPECT_EQ(widget.text(), "Half");
    EXPECT_EQ(widget.palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    // After the failed list, the label must still answer setters and property sets.
    label->SetText("Later");
    EXPECT_EQ(widget.text(), "Later");
    Label::Record().FindProperty("Top")->set(*label, std::int32_t{50});
    EXPECT_EQ(widget.geometry().top(), 50);
}

TEST(StoredNames, DifferingOnlyInCaseFindTheDeclaredProperty)
{
    // FindProperty is expected to return the declaration's own spelling for a name that differs
    // only in case.
    EXPECT_EQ(Label::Record().FindProperty("Multiline")->name, "MultiLine");
    EXPECT_EQ(Window::Record().FindProperty("MacProcID")->name, "MacProcId");
}

TEST(StoredProperties, DesignSelectionOfAnEmptyPopupMenuIsKeptForItsFirstRow)
{
    const Ref<TestWindow> window = OpenTestWindow();
    const Ref<PopupMenu> popup = AddControl<PopupMenu>(
        *window, "PopupMenu1",
        Placed("PopupMenu1", 104, 46, 80, 20).String("InitialValue", "").Integer("ListIndex", 0).Take());

    // An empty InitialValue gives no rows, so the stored ListIndex 0 cannot apply yet and reads
    // -1.
    EXPECT_EQ(popup->RowCount(), 0);
    EXPECT_EQ(popup->ListIndex(), -1);
    // The stored index takes effect once the first row exists, so ListIndex becomes 0.
    popup->AddRow("0");
    EXPECT_EQ(popup->ListIndex(), 0);
}

} // namespace
