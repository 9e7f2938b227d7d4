/*
 * Checks that the edit commands (Undo, Cut, Copy, Paste, Clear and Select All) act on a focused
 * line edit or list view only where CanPerform allows, and that menus and shortcuts built on them
 * never question the clipboard's owner until a paste is actually chosen. The table tests build a
 * Situation with an arrange function, record what is Observed, call CanPerform and Perform, and
 * compare. Clipboard tests put a counting QMimeData on the real clipboard through
 * FarAwayClipboard, whose TearDown clears it so no later test inherits it. Tests with real windows
 * wait for activation, exposure or focus before sending keys, since items and routes follow the
 * focused control.
 */
#include "PasteRoutes.h"

#include "platform/widgets/EditCommands.h"
#include "platform/widgets/FieldEditRoutes.h"
#include "platform/widgets/MenuItem.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>
#include <ostream>

using namespace platform;

namespace {

// Both controls exist in every case, and focus names the one the command is given, or null for
// none. The list gets its model only in SelectRows, so in field cases it has no selection model.
struct Situation {
    QLineEdit field;
    // The third row holds characters above ASCII, so copying it checks they reach the clipboard
    // unchanged.
    QStringListModel rows{QStringList{u"first"_qs, u"second"_qs, u"Grüße"_qs, u"fourth"_qs}};
    QListView list;
    QWidget* focus = nullptr;
};

void FieldWithSelection(Situation& s)
{
    s.field.setText(u"hello world"_qs);
    // Start 6 and length 5 of "hello world" select "world".
    s.field.setSelection(6, 5);
    s.focus = &s.field;
}

void FieldWithoutSelection(Situation& s)
{
    // setText leaves no selection and the cursor at the end, which is why PasteAtCursor expects
    // the clip after "world".
    s.field.setText(u"hello world"_qs);
    s.focus = &s.field;
}

void FieldAllSelected(Situation& s)
{
    FieldWithSelection(s);
    // With the text already in place, this selects all of it, so Select All has nothing left to
    // add.
    s.field.selectAll();
}

void EmptyField(Situation& s)
{
    // Nothing is set, so the field stays empty and Select All has nothing to select.
    s.focus = &s.field;
}

void FieldAfterTyping(Situation& s)
{
    s.field.setText(u"hello"_qs);
    // insert goes into the field's undo history, unlike setText, so Undo has exactly one step to
    // take back, leaving "hello".
    s.field.insert(u" world"_qs);
    s.focus = &s.field;
}

// Typed into before it became read-only, so only the read-only state stops Undo.
void ReadOnlyFieldWithSelection(Situation& s)
{
    FieldAfterTyping(s);
    s.field.setSelection(6, 5);
    s.field.setReadOnly(true);
}

void PasswordFieldWithSelection(Situation& s)
{
    FieldWithSelection(s);
    // The selection stays, so only the echo mode keeps Cut and Copy from acting.
    s.field.setEchoMode(QLineEdit::Password);
}

void FieldWithSelectionAndEmptyClipboard(Situation& s)
{
    FieldWithSelection(s);
    // This clears the "clip" the test body put there before arranging, so Paste finds nothing.
    QGuiApplication::clipboard()->clear();
}

void SelectRows(Situation& s, std::initializer_list<int> rows)
{
    // ExtendedSelection allows several rows to be selected, which the out-of-order case needs.
    s.list.setModel(&s.rows);
    s.list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are selected in the given order, not sorted, so a copy in row order must take its order
    // from the list.
    for (const int row : rows)
        s.list.selectionModel()->select(s.rows.index(row), QItemSelectionModel::Select);
    s.focus = &s.list;
}

void ListWithNoRowSelected(Situation& s)
{
    SelectRows(s, {});
}

void ListWithOneRowSelected(Situation& s)
{
    SelectRows(s, {2});
}

void ListWithThreeRowsSelectedOutOfOrder(Situation& s)
{
    SelectRows(s, {3, 0, 1});
}

void EmptyList(Situation& s)
{
    // The model is emptied before SelectRows hands it to the list, so the list starts with no rows
    // at all.
    s.rows.setStringList({});
    SelectRows(s, {});
}

void SingleSelectionList(Situation& s)
{
    SelectRows(s, {1});
    // Set after row 1 is selected, so one row stays selected while Select All cannot act.
    s.list.setSelectionMode(QAbstractItemView::SingleSelection);
}

void NoFocus(Situation& s)
{
    FieldWithSelection(s);
    // The field still has a selection, so only the missing focus stops the command.
    s.focus = nullptr;
}

// What the user can see of the two controls and the clipboard.
struct Observed {
    QString text;
    QString selectedText;
    // This default matches what every table test puts on the clipboard, so cases that leave the
    // clipboard alone need not repeat it.
    QString clipboard = u"clip"_qs;
    // Counts selected rows, not cells; it stays zero for field cases.
    qsizetype selectedRows = 0;
    bool operator==(const Observed&) const = default;
};

void PrintTo(const Observed& o, std::ostream* out)
{
    *out << "text \"" << o.text.toStdString() << "\", selected \"" << o.selectedText.toStdString()
         << "\", clipboard \"" << o.clipboard.toStdString() << "\", " << o.selectedRows << " rows selected";
}

Observed Observe(const Situation& s)
{
    // A list never given a model has no selection model, so its rows count as zero rather than
    // being read through null.
    return {s.field.text(), s.field.selectedText(), QGuiApplication::clipboard()->text(),
            s.list.selectionModel() ? s.list.selectionModel()->selectedRows().size() : 0};
}

struct EditCase {
    const char* name;
    void (*arrange)(Situation&);
    EditCommand command;
    bool canPerform;
    Observed after; // only where the command can act; otherwise nothing may change
};

void PrintTo(const EditCase& row, std::ostream* out)
{
    *out << row.name;
}

class EditCommands : public testing::TestWithParam<EditCase> {};

TEST_P(EditCommands, ActOnlyWhereTheyCanAndDoWhatUsersExpect)
{
    const EditCase& c = GetParam();
    // Set before arranging, so the empty-clipboard case can clear it afterwards and every other
    // case starts from "clip".
    QGuiApplication::clipboard()->setText(u"clip"_qs);
    Situation s;
    c.arrange(s);
    // Taken before the command, so a case that cannot act is checked to have changed nothing at
    // all.
    const Observed before = Observe(s);

    EXPECT_EQ(CanPerform(c.command, s.focus), c.canPerform);
    // Perform runs even when CanPerform says no, to show that it then does nothing.
    Perform(c.command, s.focus);
    EXPECT_EQ(Observe(s), c.canPerform ? c.after : before);
}

const QString hello = u"hello world"_qs;

// Each row gives a name, an arrangement, a command, whether it can act, and what is seen
// afterwards. Fields of Observed left out keep their defaults, so {} means an empty field, no
// selection, "clip" on the clipboard and no rows. For example, CutSelection takes "world" out of
// "hello world", leaving "hello " in the field and "world" on the clipboard.
INSTANTIATE_TEST_SUITE_P(
    Table, EditCommands,
    testing::Values(
        EditCase{"UndoAfterTyping", FieldAfterTyping, EditCommand::Undo, true, {u"hello"_qs, {}}},
        EditCase{"UndoWithNothingTyped", FieldWithSelection, EditCommand::Undo, false, {}},
        EditCase{"UndoInReadOnlyField", ReadOnlyFieldWithSelection, EditCommand::Undo, false, {}},
        EditCase{"UndoInList", ListWithOneRowSelected, EditCommand::Undo, false, {}},
        EditCase{"CutSelection", FieldWithSelection, EditCommand::Cut, true, {u"hello "_qs, {}, u"world"_qs}},
        EditCase{"CutWithoutSelection", FieldWithoutSelection, EditCommand::Cut, false, {}},
        EditCase{"CutInReadOnlyField", ReadOnlyFieldWithSelection, EditCommand::Cut, false, {}},
        EditCase{"CutFromPassword", PasswordFieldWithSelection, EditCommand::Cut, false, {}},
        EditCase{"CutInList", ListWithOneRowSelected, EditCommand::Cut, false, {}},
        EditCase{"CopySelection", FieldWithSelection, EditCommand::Copy, true, {hello, u"world"_qs, u"world"_qs}},
        EditCase{"CopyFromReadOnlyField", ReadOnlyFieldWithSelection, EditCommand::Copy, true,
                 {hello, u"world"_qs, u"world"_qs}},
        EditCase{"CopyWithoutSelection", FieldWithoutSelection, EditCommand::Copy, false, {}},
        EditCase{"CopyFromPassword", PasswordFieldWithSelection, EditCommand::Copy, false, {}},
        EditCase{"CopyOneRow", ListWithOneRowSelected, EditCommand::Copy, true, {{}, {}, u"Grüße"_qs, 1}},
        EditCase{"CopyRowsInDisplayOrder", ListWithThreeRowsSelectedOutOfOrder, EditCommand::Copy, true,
                 {{}, {}, u"first\nsecond\nfourth"_qs, 3}},
        EditCase{"CopyWithNoRowSelected", ListWithNoRowSelected, EditCommand::Copy, false, {}},
        EditCase{"CopyWithoutFocus", NoFocus, EditCommand::Copy, false, {}},
        EditCase{"PasteOverSelection", FieldWithSelection, EditCommand::Paste, true, {u"hello clip"_qs, {}}},
        EditCase{"PasteAtCursor", FieldWithoutSelection, EditCommand::Paste, true, {u"hello worldclip"_qs, {}}},
        EditCase{"PasteFromEmptyClipboard", FieldWithSelectionAndEmptyClipboard, EditCommand::Paste, false, {}},
        EditCase{"PasteInReadOnlyField", ReadOnlyFieldWithSelection, EditCommand::Paste, false, {}},
        EditCase{"PasteInList", ListWithOneRowSelected, EditCommand::Paste, false, {}},
        EditCase{"ClearSelection", FieldWithSelection, EditCommand::Clear, true, {u"hello "_qs, {}}},
        EditCase{"ClearWithoutSelection", FieldWithoutSelection, EditCommand::Clear, false, {}},
        EditCase{"ClearInReadOnlyField", ReadOnlyFieldWithSelection, EditCommand::Clear, false, {}},
        EditCase{"ClearInList", ListWithOneRowSelected, EditCommand::Clear, false, {}},
        EditCase{"SelectAllOfPartlySelected", FieldWithSelection, EditCommand::SelectAll, true, {hello, hello}},
        EditCase{"SelectAllInReadOnlyField", ReadOnlyFieldWithSelection, EditCommand::SelectAll, true, {hello, hello}},
        EditCase{"SelectAllWhenAllSelected", FieldAllSelected, EditCommand::SelectAll, false, {}},
        EditCase{"SelectAllOfEmptyField", EmptyField, EditCommand::SelectAll, false, {}},
        EditCase{"SelectAllRows", ListWithOneRowSelected, EditCommand::SelectAll, true, {{}, {}, u"clip"_qs, 4}},
        EditCase{"SelectAllOfEmptyList", EmptyList, EditCommand::SelectAll, false, {}},
        EditCase{"SelectAllInSingleSelectionList", SingleSelectionList, EditCommand::SelectAll, false, {}},
        EditCase{"SelectAllWithoutFocus", NoFocus, EditCommand::SelectAll, false, {}}),
    [](const testing::TestParamInfo<EditCase>& row) { return std::string(row.param.name); });

// What another program holds on the clipboard: every question about it would wait for that
// program's answer, which may never come, so the test counts the questions instead. Without a
// format it is an owner that never answers: each question ends with nothing, as when it times out.
class FarAwayData : public QMimeData {
public:
    // The count lives in a shared int because the clipboard takes ownership of this object once it
    // is set and may delete it, while the test still reads the count afterwards.
    FarAwayData(QString format, QByteArray bytes, std::shared_ptr<int> asked)
        : format_(std::move(format)), bytes_(std::move(bytes)), asked_(std::move(asked))
    {
    }

    QStringList formats() const override
    {
        // Each override counts before it answers, so any question at all shows in the count.
        ++*asked_;
        // With no format the owner offers nothing, as one whose answer never arrived.
        return format_.isEmpty() ? QStringList() : QStringList{format_};
    }
    bool hasFormat(const QString& mimeType) const override
    {
        ++*asked_;
        return !format_.isEmpty() && mimeType == format_;
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override
    {
        ++*asked_;
        // Only the held format yields bytes; any other type, or every type when the format is
        // empty, yields an invalid QVariant.
        return !format_.isEmpty() && mimeType == format_ ? QVariant(bytes_) : QVariant();
    }

private:
    QString format_;
    QByteArray bytes_;
    std::shared_ptr<int> asked_;
};

// Puts another program's data on the clipboard for one test; returns the count of questions asked.
class FarAwayClipboard : public testing::Test {
protected:
    std::shared_ptr<int> Hold(const QString& format, const QByteArray& bytes)
    {
        auto asked = std::make_shared<int>(0);
        // The clipboard owns the new object from here on; the test keeps only the shared count.
        QGuiApplication::clipboard()->setMimeData(new FarAwayData(format, bytes, asked));
        return asked;
    }
    // Clears the held data so no later test sees this test's owner or adds to its count.
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

struct FarAwayCase {
    const char* name;
    const char* format;
    bool readOnly;
    bool canPerform;
    QString textAfterPaste;
    // The bytes most cases hold; the file-list case passes its own.
    QByteArray held = "far away";
};

void PrintTo(const FarAwayCase& row, std::ostream* out)
{
    *out << row.name;
}

class PasteFromAnotherProgram : public FarAwayClipboard, public testing::WithParamInterface<FarAwayCase> {};

TEST_P(PasteFromAnotherProgram, IsOfferedWithoutAskingAndAsksOnlyWhenChosen)
{
    const FarAwayCase& c = GetParam();
    const std::shared_ptr<int> asked = Hold(QString::fromLatin1(c.format), c.held);
    Situation s;
    FieldWithSelection(s);
    s.field.setReadOnly(c.readOnly);

    EXPECT_EQ(CanPerform(EditCommand::Paste, s.focus), c.canPerform);
    // Deciding whether Paste is possible must ask the owner nothing, even when the field is
    // read-only.
    EXPECT_EQ(*asked, 0);

    Perform(EditCommand::Paste, s.focus);
    EXPECT_EQ(s.field.text(), c.textAfterPaste);
    // The owner is asked only where the paste could act, so a read-only field never asks.
    EXPECT_EQ(*asked > 0, c.canPerform);
    // Pasting nothing must not delete the selection.
    if (c.textAfterPaste == hello) {
        // "world" must still be selected after a paste that brought nothing.
        EXPECT_EQ(s.field.selectedText(), u"world"_qs);
    }
}

// AnImageOnly offers Paste, but no text arrives, so the field and its selection stay. AListOfFiles
// pastes the URI list's text without its trailing line break.
INSTANTIATE_TEST_SUITE_P(
    Table, PasteFromAnotherProgram,
    testing::Values(FarAwayCase{"Text", "text/plain", false, true, u"hello far away"_qs},
                    FarAwayCase{"AnImageOnly", "image/png", false, true, hello},
                    FarAwayCase{"AListOfFiles", "text/uri-list", false, true, u"hello file:///tmp/frame.bin"_qs,
                                "file:///tmp/frame.bin\r\n"},
                    FarAwayCase{"TextIntoAReadOnlyField", "text/plain", true, false, hello}),
    [](const testing::TestParamInfo<FarAwayCase>& row) { return std::string(row.param.name); });

// WithText holds text/plain; ThatNeverAnswers holds no format, so every question to it comes back
// empty.
enum class Owner { WithText, ThatNeverAnswers };

void PrintTo(Owner owner, std::ostream* out)
{
    *out << (owner == Owner::WithText ? "WithText" : "ThatNeverAnswers");
}

// A field typed into, its last word selected.
class FieldToPasteInto : public FarAwayClipboard {
protected:
    void SetUp() override
    {
        // Routes the field's own editing through the edit commands, so each paste route is held to
        // their rules.
        RouteEditingThroughEditCommands(field);
        field.show();
        // Keys are typed into the field next, so the test waits until its window is active.
        QApplication::setActiveWindow(&field);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
        // Typed rather than set, so the field has undo history for the undo checks.
        QTest::keyClicks(&field, hello);
        // Selects "world" to be pasted over.
        field.setSelection(6, 5);
    }
    void TearDown() override
    {
        // A context-menu route may leave a menu as a child of the field; closing it keeps it from
        // lingering past the test.
        for (QMenu* menu : field.findChildren<QMenu*>())
            menu->close();
        // The base class clears the clipboard.
        FarAwayClipboard::TearDown();
    }

    QLineEdit field;
};

class PasteInto : public FieldToPasteInto, public testing::WithParamInterface<std::tuple<PasteRoute, Owner>> {};

// On X each question to an owner that never answers waits seconds for it: every route asks once,
// as the Edit menu's Paste does, and whatever does not arrive takes nothing away.
TEST_P(PasteInto, AsksTheOwnerOnceAndRemovesTextOnlyForTextThatArrived)
{
    const auto [route, owner] = GetParam();
    const bool answers = owner == Owner::WithText;
    // An empty format makes the owner answer nothing to any question.
    const std::shared_ptr<int> asked = Hold(answers ? u"text/plain"_qs : QString(), "far away");

    // If the route itself cannot be taken, nothing after it means anything, so the case stops
    // here.
    ASSERT_TRUE(PasteBy(route, field));

    if (answers) {
        EXPECT_EQ(field.text(), u"hello far away"_qs);
        // One undo restores both the text and the selected "world", so the paste is a single undo
        // step.
        field.undo();
        EXPECT_EQ(field.text(), hello) << "Undo takes back the paste alone";
        EXPECT_EQ(field.selectedText(), u"world"_qs);
    } else {
        EXPECT_EQ(field.text(), hello);
        EXPECT_EQ(field.selectedText(), u"world"_qs);
        // Exactly one question; a second would wait on the owner again.
        EXPECT_EQ(*asked, 1);
    }
}

class UndoAfterPasting : public FieldToPasteInto, public testing::WithParamInterface<PasteRoute> {};

// What the operator typed just before stays when Undo takes back the paste.
TEST_P(UndoAfterPasting, TakesBackThePasteAloneAfterTyping)
{
    (void)Hold(u"text/plain"_qs, " far away");
    // end(false) moves the cursor to the end and drops the selection, so "!" is appended rather
    // than typed over "world".
    field.end(false);
    QTest::keyClicks(&field, u"!"_qs);

    ASSERT_TRUE(PasteBy(GetParam(), field));
    // The paste lands at the cursor, after the "!".
    ASSERT_EQ(field.text(), u"hello world! far away"_qs);
    field.undo();
    EXPECT_EQ(field.text(), u"hello world!"_qs);
}

std::string PasteIntoName(const testing::TestParamInfo<std::tuple<PasteRoute, Owner>>& row)
{
    // The route's name, then which kind of owner held the clipboard.
    return PasteRouteName(std::get<0>(row.param)) +
           (std::get<1>(row.param) == Owner::WithText ? "WithText" : "FromAnOwnerThatNeverAnswers");
}

// A middle click pastes the selection, which the offscreen platform does not have.
const auto RoutesOffscreen =
    testing::Values(PasteRoute::EditMenu, PasteRoute::CtrlV, PasteRoute::ShiftInsert, PasteRoute::ContextMenu);

INSTANTIATE_TEST_SUITE_P(Table, PasteInto,
                         testing::Combine(RoutesOffscreen, testing::Values(Owner::WithText, Owner::ThatNeverAnswers)),
                         PasteIntoName);

INSTANTIATE_TEST_SUITE_P(Table, UndoAfterPasting, RoutesOffscreen,
                         [](const testing::TestParamInfo<PasteRoute>& row) { return PasteRouteName(row.param); });

struct ContextMenuCase {
    const char* name;
    void (*arrange)(Situation&);
    // Enabled items, in menu order.
    std::vector<QString> enabled;
};

void PrintTo(const ContextMenuCase& row, std::ostream* out)
{
    *out << row.name;
}

class FieldContextMenu : public FarAwayClipboard, public testing::WithParamInterface<ContextMenuCase> {};

// Opening it never waits on another program: its items follow the Edit menu's rules.
TEST_P(FieldContextMenu, OffersTheEditCommandsWithoutAskingTheClipboardsOwner)
{
    const ContextMenuCase& row = GetParam();
    // An owner that never answers, so any question asked while the menu opens shows in the count.
    const std::shared_ptr<int> asked = Hold(QString(), {});
    Situation s;
    row.arrange(s);
    // Routed after arranging, so the menu reflects the arranged field.
    RouteEditingThroughEditCommands(s.field);
    s.field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.field));

    QMenu* menu = OpenContextMenu(s.field);
    ASSERT_NE(menu, nullptr);
    std::vector<QString> enabled;
    // Separators and disabled items are skipped, so only what the operator can choose is compared,
    // by text including its & mnemonic.
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            enabled.push_back(action->text());
    }
    // Closed before the checks so that a failed expectation does not leave it open.
    menu->close();

    EXPECT_EQ(*asked, 0);
    EXPECT_EQ(enabled, row.enabled);
}

// Password offers Paste, Delete and Select All but never Cut or Copy, though text is selected;
// ReadOnly offers only Copy and Select All.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldContextMenu,
    testing::Values(ContextMenuCase{"WithSelection", FieldWithSelection,
                                    {u"Cu&t"_qs, u"&Copy"_qs, u"&Paste"_qs, u"&Delete"_qs, u"Select &All"_qs}},
                    ContextMenuCase{"AfterTyping", FieldAfterTyping, {u"&Undo"_qs, u"&Paste"_qs, u"Select &All"_qs}},
                    ContextMenuCase{"ReadOnly", ReadOnlyFieldWithSelection, {u"&Copy"_qs, u"Select &All"_qs}},
                    ContextMenuCase{"Password", PasswordFieldWithSelection,
                                    {u"&Paste"_qs, u"&Delete"_qs, u"Select &All"_qs}}),
    [](const testing::TestParamInfo<ContextMenuCase>& row) { return std::string(row.param.name); });

Ref<MenuItem> NewEditItem(const std::string& name, const std::string& shortcut)
{
    auto item = std::make_shared<MenuItem>();
    item->Constructor();
    item->SetName(name);
    // The tests rely on each item's enabled state following the focused control.
    item->SetAutoEnable(true);
    item->SetText(name);
    item->SetKeyboardShortcut(shortcut);
    return item;
}

// A window with an Edit menu of standard items, a text field and a list, the field focused.
class EditMenuWindow : public FarAwayClipboard {
protected:
    void SetUp() override
    {
        // The items belong to the Edit menu item, and only the menu's own action goes on the bar.
        for (const Ref<MenuItem>& item : {cut, copy, paste, selectAll})
            menu->Append(item);
        // The bar and the layout are owned by window as its Qt children.
        auto* bar = new QMenuBar(&window);
        bar->addAction(menu->Action());
        auto* layout = new QVBoxLayout(&window);
        layout->setMenuBar(bar);
        layout->addWidget(&field);
        layout->addWidget(&list);
        list.setModel(&rows);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus is awaited because the items follow whichever control has it.
        Focus(field);
    }

    static void Focus(QWidget& widget)
    {
        widget.setFocus();
        // setFocus may take effect only after events are processed, so this waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &widget; }));
    }

    // As the operator opens it; the items show as they are while it is open.
    void OpenAndCloseTheMenu()
    {
        // Popping the menu up and waiting until it is exposed is what brings the items up to date,
        // as when the operator opens it.
        menu->Action()->menu()->popup(window.mapToGlobal(QPoint()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu->Action()->menu()));
        menu->Action()->menu()->close();
    }

    const Ref<MenuItem> menu = NewEditItem("EditMenu", "");
    const Ref<MenuItem> cut = NewEditItem("EditCut", "Ctrl+X");
    const Ref<MenuItem> copy = NewEditItem("EditCopy", "Ctrl+C");
    const Ref<MenuItem> paste = NewEditItem("EditPaste", "Ctrl+V");
    const Ref<MenuItem> selectAll = NewEditItem("EditSelectAll", "Ctrl+A");
    // Declared after the menu items, so it is destroyed before them.
    QWidget window;
    // field, rows and list are declared after window, so they are destroyed first and leave its
    // children; if destroyed after it, window would delete them as its own children. list comes
    // after rows, so the view goes before its model.
    QLineEdit field;
    QStringListModel rows{QStringList{u"first"_qs, u"second"_qs, u"third"_qs}};
    QListView list;
};

TEST_F(EditMenuWindow, TypingAndOpeningTheMenuNeverAskTheClipboardsOwner)
{
    // The owner holds text, so a question asked while typing would show in the count.
    const std::shared_ptr<int> asked = Hold(u"text/plain"_qs, "10.10.0.3");

    QTest::keyClicks(&field, u"10.10.0.99"_qs);
    QTest::keyClick(&field, Qt::Key_Backspace);
    // Backspace and Return are plain editing keys and must not make the items ask the clipboard.
    QTest::keyClick(&field, Qt::Key_Return);
    OpenAndCloseTheMenu();

    EXPECT_EQ(field.text(), u"10.10.0.9"_qs);
    EXPECT_EQ(*asked, 0);
    // Paste is enabled without asking the owner, while Copy is disabled because the typed text is
    // not selected.
    EXPECT_TRUE(paste->Action()->isEnabled());
    EXPECT_FALSE(copy->Action()->isEnabled());
    EXPECT_TRUE(selectAll->Action()->isEnabled());

    // Ctrl+A selects everything, so the paste replaces the whole field with the held text.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    paste->Action()->trigger();
    EXPECT_EQ(field.text(), u"10.10.0.3"_qs);
    EXPECT_GT(*asked, 0);
}

// The shortcut of a disabled item does nothing, so the items catch up with the focused control
// when a shortcut key is pressed, however long ago the menu last showed them.
TEST_F(EditMenuWindow, PlainTypingLeavesTheItemsAloneAndShortcutKeysBringThemUpToDate)
{
    field.setText(u"hello"_qs);
    field.selectAll();
    OpenAndCloseTheMenu();
    ASSERT_TRUE(copy->Action()->isEnabled());

    QTest::keyClicks(&field, u"xy"_qs);
    ASSERT_FALSE(field.hasSelectedText());
    // Typing "xy" replaced the selection, yet Copy still shows enabled: plain typing does not
    // refresh the items.
    EXPECT_TRUE(copy->Action()->isEnabled());
    // The shortcut first refreshes Copy, which turns disabled, so nothing is copied.
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(copy->Action()->isEnabled());

    Focus(list);
    OpenAndCloseTheMenu();
    ASSERT_FALSE(copy->Action()->isEnabled());
    // Rows 2 and then 0 are selected; Ctrl+C refreshes Copy to enabled and copies them in list
    // order, first then third.
    list.selectionModel()->select(rows.index(2), QItemSelectionModel::Select);
    list.selectionModel()->select(rows.index(0), QItemSelectionModel::Select);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "first\nthird");
}

} // namespace
