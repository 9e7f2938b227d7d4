#include "platform/widgets/PopupMenu.h"

#include "platform/object/FailureReport.h"
#include "platform/object/MainThread.h"
#include "platform/object/Text.h"
#include "platform/widgets/UIProperty.h"

#include <QComboBox>
#include <QStringList>
#include <QStringListModel>
#include <QTimer>

namespace platform {

namespace {

// Menus are often given the same rows, a byte menu each: rows equal to the last batch share its
// strings, and a menu that changes them later gets its own copy then.
QStringList RowTexts(const std::vector<std::string>& rows)
{
    struct Batch {
        std::vector<std::string> rows;
        QStringList texts;
    };
    static Batch last;
    if (rows != last.rows) {
        last.rows = rows;
        last.texts.clear();
        last.texts.reserve(static_cast<qsizetype>(rows.size()));
        for (const std::string& row : rows)
            last.texts.append(QString::fromStdString(row));
    }
    return last.texts;
}

void AppendRows(QComboBox& comboBox, std::vector<std::string>& rows)
{
    const QStringList texts = RowTexts(rows);
    // No longer pending once they are on their way: the Change event they may raise can ask for
    // the rows again.
    rows.clear();
    // The whole list at once into an empty menu; the combo box selects its first row, as it does
    // for rows inserted.
    auto& model = static_cast<QStringListModel&>(*comboBox.model());
    if (model.rowCount() == 0)
        model.setStringList(texts);
    else
        comboBox.addItems(texts);
}
} // namespace

const ClassRecord& PopupMenu::Record()
{
    using C = PopupMenu;
    static const ClassRecord record(
        "PopupMenu", &RectControl::Record(),
        WithTextStyleProperties<C>(
            {AccessedProperty<C>("InitialValue", PropertyType::String, &C::InitialValue, &C::SetInitialValue),
             AccessedProperty<C>("ListIndex", PropertyType::Integer, &C::ListIndex, &C::SetListIndex),
             UIProperty("DataSource", PropertyType::String, &C::dataSource_),
             UIProperty("DataField", PropertyType::String, &C::dataField_)},
            &C::textStyle_, &C::UpdateWidget),
        [] { return std::make_shared<PopupMenu>(); });
    return record;
}

const ClassRecord& PopupMenu::classRecord() const
{
    return Record();
}

QWidget* PopupMenu::MakeWidget(QWidget& contentArea)
{
    auto* comboBox = new QComboBox(&contentArea);
    // Plain text rows: a string list holds them for a fraction of what standard items cost.
    comboBox->setModel(new QStringListModel(comboBox));
    const std::int32_t selected = pendingListIndex_;
    AppendRows(*comboBox, pendingRows_);
    comboBox->setCurrentIndex(selected);
    QObject::connect(comboBox, &QComboBox::currentIndexChanged, comboBox,
                     [this] { DispatchEvent(*this, ChangeEvent); });
    return comboBox;
}

void PopupMenu::UpdateWidget()
{
    RectControl::UpdateWidget();
    if (auto* comboBox = WidgetAs<QComboBox>())
        textStyle_.ApplyTo(*comboBox);
}

// Rows go to the widget in one batch: one at a time, a full byte menu costs the combo box dearly.
void PopupMenu::AddRow(const std::string& text)
{
    CheckMainThread();
    auto* comboBox = WidgetAs<QComboBox>();
    if (pendingRows_.empty()) {
        if (comboBox)
            QTimer::singleShot(0, comboBox, [this] { ShowPendingRows(); });
        else
            pendingListIndex_ = 0;
    }
    pendingRows_.push_back(text);
}

void PopupMenu::ShowPendingRows() const
{
    if (auto* comboBox = WidgetAs<QComboBox>(); comboBox && !pendingRows_.empty())
        AppendRows(*comboBox, pendingRows_);
}

void PopupMenu::DeleteAllRows()
{
    CheckMainThread();
    pendingRows_.clear();
    if (auto* comboBox = WidgetAs<QComboBox>())
        comboBox->clear();
    else
        pendingListIndex_ = -1;
}

std::int32_t PopupMenu::RowCount() const
{
    CheckMainThread();
    ShowPendingRows();
    if (const auto* comboBox = WidgetAs<QComboBox>())
        return comboBox->count();
    return static_cast<std::int32_t>(pendingRows_.size());
}

void PopupMenu::CheckRow(std::int32_t row) const
{
    if (row < 0 || row >= RowCount())
        throw OutOfBoundsException("The pop-up menu " + Name() + " has no row " + Str(row) + "; it has " +
                                   Str(RowCount()) + " rows.");
}

std::string PopupMenu::List(std::int32_t row) const
{
    CheckMainThread();
    ShowPendingRows();
    CheckRow(row);
    if (const auto* comboBox = WidgetAs<QComboBox>())
        return comboBox->itemText(row).toStdString();
    return pendingRows_[static_cast<std::size_t>(row)];
}

std::int32_t PopupMenu::ListIndex() const
{
    CheckMainThread();
    ShowPendingRows();
    if (const auto* comboBox = WidgetAs<QComboBox>())
        return comboBox->currentIndex();
    return pendingListIndex_;
}

void PopupMenu::SetListIndex(std::int32_t row)
{
    CheckMainThread();
    ShowPendingRows();
    // A stored design selection of 0 reaches menus whose rows come later.
    if (row != -1 && !(row == 0 && RowCount() == 0))
        CheckRow(row);
    if (auto* comboBox = WidgetAs<QComboBox>())
        comboBox->setCurrentIndex(row);
    else
        pendingListIndex_ = RowCount() == 0 ? -1 : row;
}

void PopupMenu::SetInitialValue(const std::string& rows)
{
    CheckMainThread();
    initialValue_ = rows;
    DeleteAllRows();
    std::size_t start = 0;
    while (start < rows.size()) {
        const std::size_t end = rows.find_first_of("\r\n", start);
        AddRow(rows.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + (rows.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

} // namespace platform
