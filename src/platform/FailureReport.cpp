/*
 * Handles exceptions that escape event handlers. Each one is written to standard error, passed to
 * the observer if one is set, and, when operator messages are enabled in a widget application,
 * shown in a single shared warning box. DispatchEvent raises an event and sends any failure down
 * this path. The two setters change the file-wide flag and observer that ReportFailedHandler
 * reads.
 */
#include "platform/FailureReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <iostream>

namespace platform {

namespace {

bool operatorMessagesEnabled = true;
FailureObserver failureObserver;

void ShowOperatorMessage(const QString& text)
{
    // One box at a time: a burst of failures updates it instead of stacking windows.
    static QPointer<QMessageBox> box;
    // WA_DeleteOnClose deletes the box when it closes, and the QPointer then reads null, so the
    // next failure makes a new box.
    if (!box) {
        box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                              QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
    }
    box->setText(text);
    box->show();
}

} // namespace

ExceptionDescription WriteFailureLine(const std::exception_ptr& failure)
{
    ExceptionDescription description = DescribeException(failure);
    std::cerr << "Velkantor Debugger: " << description.className << ": " << description.message << std::endl;
    return description;
}

void ReportFailedHandler(const std::exception_ptr& failure)
{
    const ExceptionDescription description = WriteFailureLine(failure);
    if (failureObserver)
        failureObserver(description.className, description.message);
    // The cast fails under a QCoreApplication without widgets, so no message box is attempted
    // there.
    if (operatorMessagesEnabled && qobject_cast<QApplication*>(QCoreApplication::instance()))
        ShowOperatorMessage(QString::fromStdString(description.className + ": " + description.message));
}

void DispatchEvent(Object& object, int eventNumber)
{
    try {
        // A non-null failure returned by the helper is reported here; anything thrown out of the
        // helper itself is caught below.
        if (const std::exception_ptr failure = CurrentExceptionHelper()([&] { object.RaiseEvent(eventNumber); }))
            ReportFailedHandler(failure);
    } catch (...) {
        ReportFailedHandler(std::current_exception());
    }
}

void SetOperatorMessagesEnabled(bool enabled)
{
    operatorMessagesEnabled = enabled;
}

void SetFailureObserver(FailureObserver observer)
{
    failureObserver = std::move(observer);
}

} // namespace platform
