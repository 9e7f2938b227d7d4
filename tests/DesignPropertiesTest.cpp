/*
 * Pins the byte lists stored for each designed window object to the design tables, by rebuilding
 * every expected list from small little-endian encoders and comparing them entry by entry.
 * AllLists feeds sixty-six rows into StoredList: the window, twenty-nine selector elements, seven
 * single objects and twenty-nine byte labels. StoredList checks each row's total length and each
 * name-plus-value entry in sequence. StoredBytes compares hand-written hex against chosen lists,
 * which pins the encoders themselves. The remaining tests cover name casing, the Name and Index
 * prefix of array elements, and the accepted element range.
 */
#include "window/DesignProperties.h"

#include "platform/object/RuntimeException.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The expected lists are written here from the design tables, value by value, with this file's own
// encoding helpers; the hand-written hex cases below pin those helpers to the stored bytes.

namespace {

// Encodes a 32-bit value least significant byte first, so 800 (0x320) becomes 20 03 00 00,
// matching the WindowStart hand-written case.
std::string Word(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    return bytes;
}

// Signed values reuse the unsigned bit pattern, so -1 gives FF FF FF FF and kNoIndex gives 00 00
// 00 80.
std::string Int(std::int32_t value) { return Word(static_cast<std::uint32_t>(value)); }
std::string Bool(bool value) { return std::string(1, value ? '\x01' : '\x00'); }
// A string is a four-byte length followed by its bytes with no terminator; an empty string is just
// four zero bytes.
std::string Text(const std::string& text) { return Int(static_cast<std::int32_t>(text.size())) + text; }
// A float is stored as its raw bit pattern, so Single(0) is four zero bytes.
std::string Single(float value) { return Word(std::bit_cast<std::uint32_t>(value)); }
// Unlike Int, a unit value takes a single byte.
std::string Units(std::uint8_t value) { return std::string(1, static_cast<char>(value)); }

// Colors are stored as a four-byte word, so white encodes as FF FF FF 00.
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0;
// The most negative 32-bit value, spelled as an expression because the literal 2147483648 does not
// fit in int32. It is used as the Index of every object outside an array.
constexpr std::int32_t kNoIndex = -2147483647 - 1;

// "20 00 00 80" -> the four bytes.
std::string Hex(const std::string& text)
{
    // Reads whitespace-separated hex tokens until one fails to parse, each token becoming one
    // byte.
    std::istringstream in(text);
    std::string bytes;
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// Printable ASCII as it stands, every other byte as \xNN, so a mismatch can be read.
std::string Shown(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a literal backslash in the data cannot be mistaken for
        // the start of an escape; a zero byte, for instance, shows as \x00.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown.push_back(c);
        } else {
            shown += "\\x";
            shown.push_back(digits[byte >> 4]);
            shown.push_back(digits[byte & 0xF]);
        }
    }
    return shown;
}

// One stored entry: its name, and the already encoded value bytes that follow the name and a
// single space.
struct Entry {
    std::string name;
    std::string value;
};
using Entries = std::vector<Entry>;

// Order matters: HoldsTheDesignedEntriesInOrder walks these from offset zero, so a reordered entry
// fails even if every value is right.
Entries WindowEntries()
{
    return {{"Width", Int(800)},               {"Height", Int(552)},                 {"MinWidth", Int(538)},
            {"MinHeight", Int(552)},           {"MaxWidth", Int(1200)},              {"MaxHeight", Int(552)},
            {"Frame", Int(0)},                 {"Title", Text("VelkantorDebugger")}, {"CloseButton", Bool(true)},
            {"Resizeable", Bool(true)},        {"MaximizeButton", Bool(false)},      {"MinimizeButton", Bool(true)},
            {"FullScreenButton", Bool(false)}, {"Composite", Bool(false)},           {"MacProcID", Int(0)},
            {"Placement", Int(0)},             {"Visible", Bool(true)},              {"LiveResize", Bool(true)},
            {"FullScreen", Bool(false)},       {"HasBackColor", Bool(false)},        {"BackColor", Word(kWhite)},
            {"MenuBarVisible", Bool(true)}};
}

// Only Index, Left, Top and TabIndex differ between the twenty-nine selector elements; width,
// height and every other entry are shared.
Entries SelectorEntries(int element, int left, int top, int tabIndex)
{
    return {{"Name", Text("PopupMenu1")},   {"Index", Int(element)},      {"Left", Int(left)},
            {"Top", Int(top)},              {"Width", Int(80)},           {"Height", Int(20)},
            {"LockLeft", Bool(true)},       {"LockTop", Bool(true)},      {"LockRight", Bool(false)},
            {"LockBottom", Bool(false)},    {"TabPanelIndex", Int(0)},    {"TabIndex", Int(tabIndex)},
            {"TabStop", Bool(true)},        {"Enabled", Bool(true)},      {"InitialValue", Text("")},
            {"ListIndex", Int(0)},          {"Visible", Bool(true)},      {"HelpTag", Text("")},
            {"AutoDeactivate", Bool(true)}, {"TextFont", Text("System")}, {"TextSize", Single(0)},
            {"TextUnit", Units(0)},         {"Bold", Bool(false)},        {"Italic", Bool(false)},
            {"Underline", Bool(false)},     {"DataSource", Text("")},     {"DataField", Text("")},
            {"InitialParent", Text("")}};
}

// Position and tab index of a label or text field; height is fixed by the entry builder, 20 for
// labels and 22 for text fields.
struct Place {
    int left;
    int top;
    int width;
    int tabIndex;
};

// Shared by the two single labels, which pass kNoIndex, and the byte-label array, which passes its
// element number. Transparent is the one style flag that differs between them.
Entries LabelEntries(const std::string& name, int index, Place place, const std::string& text, bool transparent)
{
    return {{"Name", Text(name)},           {"Index", Int(index)},              {"Left", Int(place.left)},
            {"Top", Int(place.top)},        {"Width", Int(place.width)},        {"Height", Int(20)},
            {"LockLeft", Bool(true)},       {"LockTop", Bool(true)},            {"LockRight", Bool(false)},
            {"LockBottom", Bool(false)},    {"TabPanelIndex", Int(0)},          {"TabIndex", Int(place.tabIndex)},
            {"Text", Text(text)},           {"TextAlign", Int(0)},              {"TextColor", Word(kBlack)},
            {"Multiline", Bool(false)},     {"Enabled", Bool(true)},            {"Visible", Bool(true)},
            {"Selectable", Bool(false)},    {"Transparent", Bool(transparent)}, {"HelpTag", Text("")},
            {"AutoDeactivate", Bool(true)}, {"TextFont", Text("System")},       {"TextSize", Single(0)},
            {"TextUnit", Units(0)},         {"Bold", Bool(false)},              {"Italic", Bool(false)},
            {"Underline", Bool(false)},     {"DataSource", Text("")},           {"DataField", Text("")},
            {"InitialParent", Text("")}};
}

// Text fields here never belong to an array, so Index is always kNoIndex.
Entries TextFieldEntries(const std::string& name, Place place, const std::string& text)
{
    return {{"Name", Text(name)},                        {"Index", Int(kNoIndex)},
            {"Left", Int(place.left)},                   {"Top", Int(place.top)},
            {"Width", Int(place.width)},                 {"Height", Int(22)},
            {"LockLeft", Bool(true)},                    {"LockTop", Bool(true)},
            {"LockRight", Bool(false)},                  {"LockBottom", Bool(false)},
            {"TabPanelIndex", Int(0)},                   {"TabIndex", Int(place.tabIndex)},
            {"TabStop", Bool(true)},                     {"Border", Bool(true)},
            {"Password", Bool(false)},                   {"UseFocusRing", Bool(true)},
            {"TextColor", Word(kBlack)},                 {"BackColor", Word(kWhite)},
            {"Enabled", Bool(true)},                     {"Format", Text("")},
            {"Visible", Bool(true)},                     {"HelpTag", Text("")},
            {"AutoDeactivate", Bool(true)},              {"TextFont", Text("System")},
            {"TextSize", Single(0)},                     {"TextUnit", Units(0)},
            {"Bold", Bool(false)},                       {"Italic", Bool(false)},
            {"Underline", Bool(false)},                  {"CueText", Text("")},
            {"Text", Text(text)},                        {"Mask", Text("")},
            {"ReadOnly", Bool(false)},                   {"LimitText", Int(0)},
            {"AcceptTabs", Bool(false)},                 {"Alignment", Int(0)},
            {"AutomaticallyCheckSpelling", Bool(false)}, {"DataSource", Text("")},
            {"DataField", Text("")}};
}

Entries PushButtonEntries()
{
    return {{"Name", Text("PushButton1")}, {"Index", Int(kNoIndex)},       {"Left", Int(427)},
            {"Top", Int(371)},             {"Width", Int(91)},             {"Height", Int(20)},
            {"LockLeft", Bool(true)},      {"LockTop", Bool(true)},        {"LockRight", Bool(false)},
            {"LockBottom", Bool(false)},   {"TabPanelIndex", Int(0)},      {"TabIndex", Int(31)},
            {"TabStop", Bool(true)},       {"Caption", Text("Send")},      {"Default", Bool(true)},
            {"Cancel", Bool(false)},       {"Enabled", Bool(true)},        {"Visible", Bool(true)},
            {"HelpTag", Text("")},         {"AutoDeactivate", Bool(true)}, {"ButtonStyle", Int(0)},
            {"TextFont", Text("System")},  {"TextSize", Single(0)},        {"TextUnit", Units(0)},
            {"Bold", Bool(false)},         {"Italic", Bool(false)},        {"Underline", Bool(false)},
            {"InitialParent", Text("")}};
}

// Unlike the other controls, the list box locks all four edges. It stores -1 for HeadingIndex,
// DefaultRowHeight and _ScrollWidth.
Entries ListboxEntries()
{
    return {{"Name", Text("Listbox1")},           {"Index", Int(kNoIndex)},           {"Left", Int(20)},
            {"Top", Int(402)},                    {"Width", Int(760)},                {"Height", Int(135)},
            {"LockLeft", Bool(true)},             {"LockTop", Bool(true)},            {"LockRight", Bool(true)},
            {"LockBottom", Bool(true)},           {"TabPanelIndex", Int(0)},          {"TabIndex", Int(32)},
            {"TabStop", Bool(true)},              {"Visible", Bool(true)},            {"HelpTag", Text("")},
            {"AutoDeactivate", Bool(true)},       {"Enabled", Bool(true)},            {"Border", Bool(true)},
            {"ColumnCount", Int(1)},              {"ColumnWidths", Text("")},         {"HasHeading", Bool(false)},
            {"UseFocusRing", Bool(true)},         {"InitialValue", Text("")},         {"HeadingIndex", Int(-1)},
            {"ScrollbarHorizontal", Bool(false)}, {"ScrollBarVertical", Bool(true)},  {"GridLinesHorizontal", Int(0)},
            {"GridLinesVertical", Int(0)},        {"DefaultRowHeight", Int(-1)},      {"_ScrollWidth", Int(-1)},
            {"_ScrollOffset", Int(0)},            {"TextFont", Text("System")},       {"TextSize", Single(0)},
            {"TextUnit", Units(0)},               {"Bold", Bool(false)},              {"Italic", Bool(false)},
            {"Underline", Bool(false)},           {"Hierarchical", Bool(false)},      {"EnableDrag", Bool(false)},
            {"EnableDragReorder", Bool(false)},   {"RequiresSelection", Bool(false)}, {"SelectionType", Int(0)},
            {"ColumnsResizable", Bool(false)},    {"AutoHideScrollbars", Bool(true)}, {"DataSource", Text("")},
            {"DataField", Text("")},              {"InitialParent", Text("")}};
}

// Worked length: RouterHops, a space and four bytes make 15; SendToSelf, a space and one byte make
// 12; Port, a space and four bytes make 9. That gives the 36 bytes AllLists expects.
Entries SocketEntries() { return {{"RouterHops", Int(32)}, {"SendToSelf", Bool(false)}, {"Port", Int(0)}}; }

// The selectors in the order the window makes them, which is their tab order: element and Top.
// Elements 0 to 14 stand in the left column, 15 to 28 in the right one.
constexpr std::array<std::array<int, 2>, 29> kSelectorsInTabOrder{{
    {0, 46},   {1, 69},   {2, 92},   {25, 276}, {24, 253}, {23, 230}, {22, 208}, {21, 185}, {20, 163}, {19, 140},
    {18, 117}, {17, 93},  {16, 69},  {15, 46},  {14, 370}, {13, 345}, {12, 322}, {11, 299}, {10, 276}, {9, 253},
    {8, 230},  {7, 208},  {6, 185},  {5, 163},  {4, 140},  {3, 117},  {26, 299}, {28, 345}, {27, 322},
}};

// The byte labels' Top by element; their tab order follows the element number from 35.
constexpr std::array<int, 29> kByteLabelTops{47,  70,  93,  117, 140, 164, 186, 209, 231, 254,
                                             277, 300, 323, 346, 370, 47,  70,  94,  117, 141,
                                             163, 186, 208, 231, 254, 277, 300, 323, 347};

using ListSource = std::function<const std::string&()>;

// Binds the element into a ListSource so array elements share rows with the single objects'
// accessor functions. The design function runs only when a test calls the source, so an
// out-of-range element would surface there, not while rows are built.
ListSource Selector(int element)
{
    return [element]() -> const std::string& { return design::PopupMenu1(element); };
}

ListSource ByteLabel(int element)
{
    return [element]() -> const std::string& { return design::Label3(element); };
}

// One StoredList row: label names the generated test, length is the expected total byte count, and
// entries are the expected contents in order.
struct ListCase {
    std::string label;
    ListSource list;
    std::size_t length;
    Entries entries;
};

// Lets GoogleTest print a failing row by its label instead of dumping the struct's bytes.
void PrintTo(const ListCase& row, std::ostream* out) { *out << row.label; }

// In the order the window makes its objects, after the window's own list.
std::vector<ListCase> AllLists()
{
    // Window1 returns a reference to the stored string, so it converts directly to ListSource.
    std::vector<ListCase> rows{{"Window1", design::Window1, 303, WindowEntries()}};
    // The loop index is the tab order, so each selector's TabIndex is its position in
    // kSelectorsInTabOrder. Element 25, for example, sits at position 3 and gets TabIndex 3, Left
    // 305 and Top 276.
    for (std::size_t tab = 0; tab < kSelectorsInTabOrder.size(); ++tab) {
        const auto [element, top] = kSelectorsInTabOrder[tab];
        rows.push_back({"PopupMenu1_" + std::to_string(element), Selector(element), 340,
                        SelectorEntries(element, element < 15 ? 104 : 305, top, static_cast<int>(tab))});
    }
    // The seven single objects follow the selectors in window order; their Place values carry tab
    // indices 29 to 34 in that order, and the socket has none.
    rows.insert(
        rows.end(),
        {{"Label1", design::Label1, 378, LabelEntries("Label1", kNoIndex, {20, 14, 72, 29}, "Target IP", false)},
         {"TextField1", design::TextField1, 479, TextFieldEntries("TextField1", {104, 14, 170, 30}, "10.10.0.3")},
         {"PushButton1", design::PushButton1, 330, PushButtonEntries()},
         {"Listbox1", design::Listbox1, 670, ListboxEntries()},
         {"UDPSocket1", design::UDPSocket1, 36, SocketEntries()},
         {"TextField2", design::TextField2, 474, TextFieldEntries("TextField2", {427, 13, 91, 33}, "1001")},
         {"Label2", design::Label2, 380, LabelEntries("Label2", kNoIndex, {305, 15, 100, 34}, "Target Port", false)}});
    // Byte labels come last, with column and tab order following the element. Element 28 gets Left
    // 221, Top 347 and TabIndex 63, as the ByteLabel28 hand-written cases confirm in hex.
    for (int element = 0; element < 29; ++element) {
        const Place place{element < 15 ? 20 : 221, kByteLabelTops[static_cast<std::size_t>(element)], 72, 35 + element};
        rows.push_back({"Label3_" + std::to_string(element), ByteLabel(element), 377,
                        LabelEntries("Label3", element, place, "Untitled", true)});
    }
    return rows;
}

class StoredList : public testing::TestWithParam<ListCase> {};

TEST_P(StoredList, HasTheDesignedLength)
{
    // Checked apart from the entries, so a list with trailing or missing bytes is reported even
    // when its prefix matches.
    EXPECT_EQ(GetParam().list().size(), GetParam().length);
}

TEST_P(StoredList, HoldsTheDesignedEntriesInOrder)
{
    const std::string& list = GetParam().list();
    std::size_t offset = 0;
    std::size_t number = 0;
    // Entries lie end to end with no separator between them, each being the name, one space and
    // the encoded value, so offset advances by exactly each entry's size.
    for (const auto& [name, value] : GetParam().entries) {
        ++number;
        const std::string entry = name + ' ' + value;
        // ASSERT rather than EXPECT: after one mismatched entry, the offsets of all later entries
        // would be wrong. substr clamps at the end of the list, so a short list fails here instead
        // of throwing.
        ASSERT_EQ(Shown(list.substr(offset, entry.size())), Shown(entry))
            << "entry " << number << " (" << name << ") at offset " << offset;
        offset += entry.size();
    }
    // Catches bytes beyond the last expected entry; substr at an offset equal to the size yields
    // an empty string.
    EXPECT_EQ(list.size(), offset) << "bytes follow the last entry: " << Shown(list.substr(offset));
}

// One window, 29 selectors, 7 single objects and 29 byte labels make the sixty-six rows.
INSTANTIATE_TEST_SUITE_P(AllSixtySix, StoredList, testing::ValuesIn(AllLists()),
                         [](const testing::TestParamInfo<ListCase>& row) { return row.param.label; });

// How a hand-written byte string must relate to the list: equal to it, a prefix of it, or
// contained somewhere in it.
enum class Where { Whole, Start, Anywhere };

struct BytesCase {
    const char* label;
    ListSource list;
    Where where;
    std::string bytes;
};

void PrintTo(const BytesCase& row, std::ostream* out) { *out << row.label; }

class StoredBytes : public testing::TestWithParam<BytesCase> {};

// Whole and Start compare through Shown so a failure prints readable bytes. Anywhere uses find,
// which proves only that the bytes appear, not at which entry.
TEST_P(StoredBytes, AreThere)
{
    const std::string& list = GetParam().list();
    const std::string& bytes = GetParam().bytes;
    switch (GetParam().where) {
    case Where::Whole:
        EXPECT_EQ(Shown(list), Shown(bytes));
        break;
    case Where::Start:
        EXPECT_EQ(Shown(list.substr(0, bytes.size())), Shown(bytes));
        break;
    case Where::Anywhere:
        EXPECT_NE(list.find(bytes), std::string::npos) << Shown(bytes) << " is not in " << Shown(list);
        break;
    }
}

// These cases do not use the encoding helpers; each spells its bytes in hex, so a mistake shared
// by the helpers and the stored data cannot pass unnoticed. For instance, Left AB 01 00 00 for the
// push button is 427, and Index 19 00 00 00 for selector 25 is its element number.
INSTANTIATE_TEST_SUITE_P(
    HandWritten, StoredBytes,
    testing::Values(
        BytesCase{"SocketWhole", design::UDPSocket1, Where::Whole,
                  "RouterHops " + Hex("20 00 00 00") + "SendToSelf " + Hex("00") + "Port " + Hex("00 00 00 00")},
        BytesCase{"Label1IndexOutsideAnyArray", design::Label1, Where::Start,
                  "Name " + Hex("06 00 00 00") + "Label1" + "Index " + Hex("00 00 00 80")},
        BytesCase{"Listbox1IndexOutsideAnyArray", design::Listbox1, Where::Start,
                  "Name " + Hex("08 00 00 00") + "Listbox1" + "Index " + Hex("00 00 00 80")},
        BytesCase{"Listbox1HeadingIndex", design::Listbox1, Where::Anywhere, "HeadingIndex " + Hex("FF FF FF FF")},
        BytesCase{"Listbox1ScrollWidth", design::Listbox1, Where::Anywhere, "_ScrollWidth " + Hex("FF FF FF FF")},
        BytesCase{"Listbox1StoredCase", design::Listbox1, Where::Anywhere, "ScrollbarHorizontal " + Hex("00")},
        BytesCase{"Label1StoredCase", design::Label1, Where::Anywhere, "Multiline " + Hex("00")},
        BytesCase{"Label2StoredCase", design::Label2, Where::Anywhere, "Multiline " + Hex("00")},
        BytesCase{"Label3StoredCase", ByteLabel(7), Where::Anywhere,
                  "Multiline " + Hex("00")},
        BytesCase{"WindowStoredCase", design::Window1, Where::Anywhere, "MacProcID " + Hex("00 00 00 00")},
        BytesCase{"WindowStart", design::Window1, Where::Start,
                  "Width " + Hex("20 03 00 00") + "Height " + Hex("28 02 00 00") + "MinWidth " + Hex("1A 02 00 00")},
        BytesCase{"WindowTitle", design::Window1, Where::Anywhere,
                  "Title " + Hex("11 00 00 00") + "VelkantorDebugger"},
        BytesCase{"WindowBackColor", design::Window1, Where::Anywhere, "BackColor " + Hex("FF FF FF 00")},
        BytesCase{"PushButton1Caption", design::PushButton1, Where::Anywhere, "Caption " + Hex("04 00 00 00") + "Send"},
        BytesCase{"PushButton1Left", design::PushButton1, Where::Anywhere, "Left " + Hex("AB 01 00 00")},
        BytesCase{"TextField1Text", design::TextField1, Where::Anywhere, "Text " + Hex("09 00 00 00") + "10.10.0.3"},
        BytesCase{"TextField2Text", design::TextField2, Where::Anywhere, "Text " + Hex("04 00 00 00") + "1001"},
        BytesCase{"TextFieldBackColor", design::TextField2, Where::Anywhere,
                  "TextColor " + Hex("00 00 00 00") + "BackColor " + Hex("FF FF FF 00")},
        BytesCase{"Selector25Place", Selector(25), Where::Start,
                  "Name " + Hex("0A 00 00 00") + "PopupMenu1" + "Index " + Hex("19 00 00 00") + "Left " +
                      Hex("31 01 00 00") + "Top " + Hex("14 01 00 00")},
        BytesCase{"Selector25TabIndex", Selector(25), Where::Anywhere,
                  "TabIndex " + Hex("03 00 00 00")},
        BytesCase{"Selector3Place", Selector(3), Where::Start,
                  "Name " + Hex("0A 00 00 00") + "PopupMenu1" + "Index " + Hex("03 00 00 00") + "Left " +
                      Hex("68 00 00 00") + "Top " + Hex("75 00 00 00")},
        BytesCase{"Selector3TabIndex", Selector(3), Where::Anywhere,
                  "TabIndex " + Hex("19 00 00 00")},
        BytesCase{"ByteLabel28Place", ByteLabel(28), Where::Start,
                  "Name " + Hex("06 00 00 00") + "Label3" + "Index " + Hex("1C 00 00 00") + "Left " +
                      Hex("DD 00 00 00") + "Top " + Hex("5B 01 00 00")},
        BytesCase{"ByteLabel28TabIndex", ByteLabel(28), Where::Anywhere,
                  "TabIndex " + Hex("3F 00 00 00")},
        BytesCase{"ByteLabelText", ByteLabel(0), Where::Anywhere, "Text " + Hex("08 00 00 00") + "Untitled"},
        BytesCase{"ByteLabelTransparent", ByteLabel(20), Where::Anywhere,
                  "Selectable " + Hex("00") + "Transparent " + Hex("01")},
        BytesCase{"Label2Opaque", design::Label2, Where::Anywhere,
                  "Selectable " + Hex("00") + "Transparent " + Hex("00")},
        BytesCase{"SelectorFont", Selector(0), Where::Anywhere,
                  "TextFont " + Hex("06 00 00 00") + "System" + "TextSize " + Hex("00 00 00 00") + "TextUnit " +
                      Hex("00")}),
    [](const testing::TestParamInfo<BytesCase>& row) { return std::string(row.param.label); });

// A stored name that differs from these spellings only in case must not appear; the StoredCase
// rows above check the spelling that is present.
TEST(StoredNames, KeepTheirStoredCaseAndNotTheDeclaredOne)
{
    EXPECT_EQ(design::Label1().find("MultiLine "), std::string::npos);
    EXPECT_EQ(design::Label3(0).find("MultiLine "), std::string::npos);
    EXPECT_EQ(design::Listbox1().find("ScrollBarHorizontal "), std::string::npos);
    EXPECT_EQ(design::Window1().find("MacProcId "), std::string::npos);
}

TEST(ArrayElementLists, EachBeginsWithItsArrayNameAndElementNumber)
{
    for (int element = 0; element < 29; ++element) {
        SCOPED_TRACE(element);
        // Building Index as the element in one byte plus three zero bytes gives the same
        // little-endian word Int would, because every element stays below 256.
        const std::string index = "Index " + std::string(1, static_cast<char>(element)) + Hex("00 00 00");
        const std::string selector = "Name " + Hex("0A 00 00 00") + "PopupMenu1" + index;
        const std::string label = "Name " + Hex("06 00 00 00") + "Label3" + index;
        EXPECT_EQ(Shown(design::PopupMenu1(element).substr(0, selector.size())), Shown(selector));
        EXPECT_EQ(Shown(design::Label3(element).substr(0, label.size())), Shown(label));
    }
}

TEST(ArrayElementLists, OnlyElementsZeroToTwentyEightExist)
{
    // The cast to void discards the returned reference; only the throw for -1 and 29, the
    // neighbours of the valid range 0 to 28, is checked.
    EXPECT_THROW((void)design::PopupMenu1(-1), platform::OutOfBoundsException);
    EXPECT_THROW((void)design::PopupMenu1(29), platform::OutOfBoundsException);
    EXPECT_THROW((void)design::Label3(-1), platform::OutOfBoundsException);
    EXPECT_THROW((void)design::Label3(29), platform::OutOfBoundsException);
}

} // namespace
