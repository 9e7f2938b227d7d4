/*
 * Builds, as encoded strings, the designed property list of the main window and of each control on
 * it, for platform::_SetProperties to read. Control writes the entries that every control list
 * opens with, Font and DataBinding append shared groups, and the per-kind builders add the rest
 * before Take yields the string. Each public function keeps its result in a function-local static,
 * so the list is built on the first call and the same reference is returned after that. The two
 * control arrays are built whole, all 29 elements at once, from position tables; Element then
 * picks one out and rejects element numbers outside the array.
 */
#include "window/DesignProperties.h"

#include "platform/object/PropertyList.h"
#include "platform/object/RuntimeException.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

namespace design {

namespace {

using platform::PropertyListWriter;

// The Index of a control that is not an array element.
constexpr std::int32_t kNotInArray = std::numeric_limits<std::int32_t>::min();
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0;
// Number of elements in each control array. Both position tables, ArrayLists and the bound check
// in Element are sized by it.
constexpr std::size_t kElements = 29;

// Position, size and tab order of one control, in the order Control writes them.
struct Geometry {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
    std::int32_t tabIndex;
};

// One array element; rows stand in element order.
struct ElementRow {
    std::int32_t left;
    std::int32_t top;
    std::int32_t tabIndex;
};

// Byte selectors: element i sits at row i, in two columns (left 104 for elements 0 to 14, 305 for
// 15 to 28), and every selector is 80 by 20. The tab indices run 0, 1, 2, then 25 down to 3, then
// 26, 28, 27. This is the same sequence as the making order in Window1Creation.cpp, so element 25
// has tab index 3.
constexpr std::array<ElementRow, kElements> kSelectorRows{{
    {104, 46, 0},   {104, 69, 1},   {104, 92, 2},   {104, 117, 25}, {104, 140, 24}, {104, 163, 23},
    {104, 185, 22}, {104, 208, 21}, {104, 230, 20}, {104, 253, 19}, {104, 276, 18}, {104, 299, 17},
    {104, 322, 16}, {104, 345, 15}, {104, 370, 14}, {305, 46, 13},  {305, 69, 12},  {305, 93, 11},
    {305, 117, 10}, {305, 140, 9},  {305, 163, 8},  {305, 185, 7},  {305, 208, 6},  {305, 230, 5},
    {305, 253, 4},  {305, 276, 3},  {305, 299, 26}, {305, 322, 28}, {305, 345, 27},
}};

// Byte labels are 72 by 20, in two columns just left of the selectors (left 20 and 221). Their tab
// indices run 35 to 63 in element order, after every other control's.
constexpr std::array<ElementRow, kElements> kByteLabelRows{{
    {20, 47, 35},   {20, 70, 36},   {20, 93, 37},   {20, 117, 38},  {20, 140, 39},  {20, 164, 40},
    {20, 186, 41},  {20, 209, 42},  {20, 231, 43},  {20, 254, 44},  {20, 277, 45},  {20, 300, 46},
    {20, 323, 47},  {20, 346, 48},  {20, 370, 49},  {221, 47, 50},  {221, 70, 51},  {221, 94, 52},
    {221, 117, 53}, {221, 141, 54}, {221, 163, 55}, {221, 186, 56}, {221, 208, 57}, {221, 231, 58},
    {221, 254, 59}, {221, 277, 60}, {221, 300, 61}, {221, 323, 62}, {221, 347, 63},
}};

// The entries every control's list begins with. Only the log list stretches with the window.
PropertyListWriter Control(std::string_view name, std::int32_t index, const Geometry& geometry,
                           bool stretches = false)
{
    // A fresh writer per call. Name, Index, the geometry, the four locks, TabPanelIndex and
    // TabIndex always come first and in this order. Left and top are always locked; right and
    // bottom follow stretches.
    PropertyListWriter list;
    list.String("Name", name)
        .Integer("Index", index)
        .Integer("Left", geometry.left)
        .Integer("Top", geometry.top)
        .Integer("Width", geometry.width)
        .Integer("Height", geometry.height)
        .Boolean("LockLeft", true)
        .Boolean("LockTop", true)
        .Boolean("LockRight", stretches)
        .Boolean("LockBottom", stretches)
        .Integer("TabPanelIndex", 0)
        .Integer("TabIndex", geometry.tabIndex);
    // Returned by value so each caller can go on appending its own entries before Take.
    return list;
}

// Appends the same six font entries to any list and hands back the same writer, so a caller can
// chain further entries after it.
PropertyListWriter& Font(PropertyListWriter& list)
{
    return list.String("TextFont", "System")
        .Single("TextSize", 0.0F)
        .FontUnits("TextUnit", 0)
        .Boolean("Bold", false)
        .Boolean("Italic", false)
        .Boolean("Underline", false);
}

PropertyListWriter& DataBinding(PropertyListWriter& list)
{
    // Empty data source and field, appended after Font by selectors, labels, text fields and the
    // log list.
    return list.String("DataSource", "").String("DataField", "");
}

std::string SelectorList(std::int32_t index, const ElementRow& row)
{
    // Every element is named PopupMenu1; only the index and the table row tell the elements apart.
    auto list = Control("PopupMenu1", index, {row.left, row.top, 80, 20, row.tabIndex});
    list.Boolean("TabStop", true)
        .Boolean("Enabled", true)
        .String("InitialValue", "")
        .Integer("ListIndex", 0)
        .Boolean("Visible", true)
        .String("HelpTag", "")
        .Boolean("AutoDeactivate", true);
    Font(list);
    // InitialParent closes the list; TextFieldList writes no such entry.
    DataBinding(list).String("InitialParent", "");
    return list.Take();
}

// Shared by the two single labels and the byte labels; only the byte labels pass transparent as
// true.
std::string LabelList(std::string_view name, std::int32_t index, const Geometry& geometry, std::string_view text,
                      bool transparent)
{
    auto list = Control(name, index, geometry);
    list.String("Text", text)
        .Integer("TextAlign", 0)
        .Color("TextColor", kBlack)
        .Boolean("Multiline", false)
        .Boolean("Enabled", true)
        .Boolean("Visible", true)
        .Boolean("Selectable", false)
        .Boolean("Transparent", transparent)
        .String("HelpTag", "")
        .Boolean("AutoDeactivate", true);
    Font(list);
    DataBinding(list).String("InitialParent", "");
    return list.Take();
}

std::string ByteLabelList(std::int32_t index, const ElementRow& row)
{
    // Every byte label starts as "Untitled"; its Open handler replaces the text with the byte
    // number.
    return LabelList("Label3", index, {row.left, row.top, 72, 20, row.tabIndex}, "Untitled", true);
}

std::string TextFieldList(std::string_view name, const Geometry& geometry, std::string_view text)
{
    // Text fields are never array elements, so their Index is always kNotInArray.
    auto list = Control(name, kNotInArray, geometry);
    list.Boolean("TabStop", true)
        .Boolean("Border", true)
        .Boolean("Password", false)
        .Boolean("UseFocusRing", true)
        .Color("TextColor", kBlack)
        .Color("BackColor", kWhite)
        .Boolean("Enabled", true)
        .String("Format", "")
        .Boolean("Visible", true)
        .String("HelpTag", "")
        .Boolean("AutoDeactivate", true);
    Font(list)
        .String("CueText", "")
        .String("Text", text)
        .String("Mask", "")
        .Boolean("ReadOnly", false)
        .Integer("LimitText", 0)
        .Boolean("AcceptTabs", false)
        .Integer("Alignment", 0)
        .Boolean("AutomaticallyCheckSpelling", false);
    DataBinding(list);
    return list.Take();
}

// Calls build once per element, with i as the element number and rows[i] as its row, and stores
// the result at position i. For example, lists[3] comes from kSelectorRows[3], at 104, 117 with
// tab index 25.
template <typename Build>
std::array<std::string, kElements> ArrayLists(const std::array<ElementRow, kElements>& rows, Build build)
{
    std::array<std::string, kElements> lists;
    for (std::size_t i = 0; i < kElements; ++i)
        lists[i] = build(static_cast<std::int32_t>(i), rows[i]);
    return lists;
}

// Hands back a reference into the caller's static array, so it stays valid for the rest of the
// program.
const std::string& Element(const std::array<std::string, kElements>& lists, std::string_view array, int index)
{
    // Negative numbers and numbers from kElements up are rejected. For example, index 29 on Label3
    // throws with "There is no element 29 of Label3.".
    if (index < 0 || static_cast<std::size_t>(index) >= kElements)
        throw platform::OutOfBoundsException("There is no element " + std::to_string(index) + " of " +
                                             std::string(array) + ".");
    return lists[static_cast<std::size_t>(index)];
}

} // namespace

const std::string& Window1()
{
    // Min and max height are both 552, so the window resizes only in width, from 538 to 1200.
    static const std::string list = PropertyListWriter()
                                        .Integer("Width", 800)
                                        .Integer("Height", 552)
                                        .Integer("MinWidth", 538)
                                        .Integer("MinHeight", 552)
                                        .Integer("MaxWidth", 1200)
                                        .Integer("MaxHeight", 552)
                                        .Integer("Frame", 0)
                                        .String("Title", "VelkantorDebugger")
                                        .Boolean("CloseButton", true)
                                        .Boolean("Resizeable", true)
                                        .Boolean("MaximizeButton", false)
                                        .Boolean("MinimizeButton", true)
                                        .Boolean("FullScreenButton", false)
                                        .Boolean("Composite", false)
                                        .Integer("MacProcID", 0)
                                        .Integer("Placement", 0)
                                        .Boolean("Visible", true)
                                        .Boolean("LiveResize", true)
                                        .Boolean("FullScreen", false)
                                        .Boolean("HasBackColor", false)
                                        .Color("BackColor", kWhite)
                                        .Boolean("MenuBarVisible", true)
                                        .Take();
    return list;
}

const std::string& PopupMenu1(int index)
{
    // Built in full on the first call, even when that call's index is out of range and throws.
    static const auto lists = ArrayLists(kSelectorRows, SelectorList);
    return Element(lists, "PopupMenu1", index);
}

const std::string& Label3(int index)
{
    static const auto lists = ArrayLists(kByteLabelRows, ByteLabelList);
    return Element(lists, "Label3", index);
}

const std::string& Label1()
{
    // Label1 and Label2 sit outside any array and are not transparent.
    static const std::string list = LabelList("Label1", kNotInArray, {20, 14, 72, 20, 29}, "Target IP", false);
    return list;
}

const std::string& Label2()
{
    static const std::string list = LabelList("Label2", kNotInArray, {305, 15, 100, 20, 34}, "Target Port", false);
    return list;
}

const std::string& TextField1()
{
    // The text passed here is the field's initial content.
    static const std::string list = TextFieldList("TextField1", {104, 14, 170, 22, 30}, "10.10.0.3");
    return list;
}

const std::string& TextField2()
{
    static const std::string list = TextFieldList("TextField2", {427, 13, 91, 22, 33}, "1001");
    return list;
}

const std::string& PushButton1()
{
    // Built in a lambda that runs at once, because the writer takes several statements. The button
    // list has no data-binding entries.
    static const std::string list = [] {
        auto writer = Control("PushButton1", kNotInArray, {427, 371, 91, 20, 31});
        writer.Boolean("TabStop", true)
            .String("Caption", "Send")
            .Boolean("Default", true)
            .Boolean("Cancel", false)
            .Boolean("Enabled", true)
            .Boolean("Visible", true)
            .String("HelpTag", "")
            .Boolean("AutoDeactivate", true)
            .Integer("ButtonStyle", 0);
        Font(writer).String("InitialParent", "");
        return writer.Take();
    }();
    return list;
}

const std::string& Listbox1()
{
    static const std::string list = [] {
        // The one control built with stretches true, so its right and bottom are locked too and it
        // grows with the window.
        auto writer = Control("Listbox1", kNotInArray, {20, 402, 760, 135, 32}, true);
        writer.Boolean("TabStop", true)
            .Boolean("Visible", true)
            .String("HelpTag", "")
            .Boolean("AutoDeactivate", true)
            .Boolean("Enabled", true)
            .Boolean("Border", true)
            .Integer("ColumnCount", 1)
            .String("ColumnWidths", "")
            .Boolean("HasHeading", false)
            .Boolean("UseFocusRing", true)
            .String("InitialValue", "")
            .Integer("HeadingIndex", -1)
            .Boolean("ScrollbarHorizontal", false)
            .Boolean("ScrollBarVertical", true)
            .Integer("GridLinesHorizontal", 0)
            .Integer("GridLinesVertical", 0)
            .Integer("DefaultRowHeight", -1)
            .Integer("_ScrollWidth", -1)
            .Integer("_ScrollOffset", 0);
        Font(writer)
            .Boolean("Hierarchical", false)
            .Boolean("EnableDrag", false)
            .Boolean("EnableDragReorder", false)
            .Boolean("RequiresSelection", false)
            .Integer("SelectionType", 0)
            .Boolean("ColumnsResizable", false)
            .Boolean("AutoHideScrollbars", true);
        DataBinding(writer).String("InitialParent", "");
        return writer.Take();
    }();
    return list;
}

const std::string& UDPSocket1()
{
    // The socket list has none of the Control entries: no name, index or geometry.
    static const std::string list =
        PropertyListWriter().Integer("RouterHops", 32).Boolean("SendToSelf", false).Integer("Port", 0).Take();
    return list;
}

} // namespace design
