#include "platform/widgets/OperatorMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace platform {

namespace {

constexpr int LineCharacters = 80;
constexpr qsizetype HeadLines = 4;
constexpr qsizetype TailLines = 3;

// Qt breaks the text into lines of about 80 characters, narrower on a small screen, inside a word
// where it has to; of a long text the box shows the first and last lines with "…" between them.
// stderr keeps the whole text.
QString ShownText(const QString& text, const QFont& font, const QScreen& screen)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A third of the screen leaves the box room for its icon and margins without wrapping again.
    const int width = std::min(QFontMetrics(font).averageCharWidth() * LineCharacters,
                               screen.availableGeometry().width() / 3);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (lines.size() > HeadLines + TailLines + 1)
        lines = lines.first(HeadLines) + QStringList{QStringLiteral("…")} + lines.last(TailLines);
    return lines.join(u'\n');
}

} // namespace

void ShowOperatorMessageBox(const std::string& text)
{
    // One box at a time, each sized for its own message: a burst of failures replaces the box
    // instead of stacking windows.
    static QPointer<QMessageBox> box;
    QWidget* parent = QApplication::activeWindow();
    if (box) {
        if (parent == box)
            parent = box->parentWidget();
        box->close();
    }
    box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), QString(), QMessageBox::Ok,
                          parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Without a window to sit on (another program held the focus) the box would count as a window
    // of its own, and closing the program's last window would no longer end the run.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    // Whatever the operator typed shows as typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(ShownText(QString::fromStdString(text), box->font(), *box->screen()));
    box->show();
}

} // namespace platform
