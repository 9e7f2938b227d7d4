#include "platform/widgets/EditCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

#include <gtest/gtest.h>

#include <ostream>

using namespace platform;

namespace {

struct Situation {
    QLineEdit field;
    QStringListModel rows{QStringList{u"first"_qs, u"second"_qs, u"Grüße"_qs, u"fourth"_qs}};
    QListView list;
    QWidget* focus = nullptr;
};

void FieldWithSelection(Situation& s)
{
    s.field.setText(u"hello world"_qs);
    s.field.setSelection(6, 5);
    s.focus = &s.field;
}

void FieldWithoutSelection(Situation& s)
{
    s.field.setText(u"hello world"_qs);
    s.focus = &s.field;
}

void FieldAllSelected(Situation& s)
{
    FieldWithSelection(s);
    s.field.selectAll();
}

void EmptyField(Situation& s)
{
    s.focus = &s.field;
}

void FieldAfterTyping(Situation& s)
{
    s.field.setText(u"hello"_qs);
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
    s.field.setEchoMode(QLineEdit::Password);
}

void FieldWithSelectionAndEmptyClipboard(Situation& s)
{
    FieldWithSelection(s);
    QGuiApplication::clipboard()->clear();
}

void SelectRows(Situation& s, std::initializer_list<int> rows)
{
    s.list.setModel(&s.rows);
    s.list.setSelectionMode(QAbstractItemView::ExtendedSelection);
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
    s.rows.setStringList({});
    SelectRows(s, {});
}

void SingleSelectionList(Situation& s)
{
    SelectRows(s, {1});
    s.list.setSelectionMode(QAbstractItemView::SingleSelection);
}

void NoFocus(Situation& s)
{
    FieldWithSelection(s);
    s.focus = nullptr;
}

// What the user can see of the two controls and the clipboard.
struct Observed {
    QString text;
    QString selectedText;
    QString clipboard = u"clip"_qs;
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
    QGuiApplication::clipboard()->setText(u"clip"_qs);
    Situation s;
    c.arrange(s);
    const Observed before = Observe(s);

    EXPECT_EQ(CanPerform(c.command, s.focus), c.canPerform);
    Perform(c.command, s.focus);
    EXPECT_EQ(Observe(s), c.canPerform ? c.after : before);
}

const QString hello = u"hello world"_qs;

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

} // namespace
