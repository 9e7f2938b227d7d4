#include "platform/widgets/OperatorMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform {

void ShowOperatorMessageBox(const std::string& text)
{
    // One box at a time: a burst of failures updates it instead of stacking windows.
    static QPointer<QMessageBox> box;
    if (!box) {
        box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), QString(),
                              QMessageBox::Ok, QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
    }
    box->setText(QString::fromStdString(text));
    box->show();
}

} // namespace platform
