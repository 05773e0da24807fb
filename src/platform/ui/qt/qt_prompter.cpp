/*
 * Turns prompter requests into Qt dialogs and their results back into the program's own answers.
 * message(), fileDialog() and textInput() run a nested event loop and return when the operator is
 * done, so timers and other events can run in the meantime. notice() returns at once and leaves
 * behind a box that deletes itself. The dialogs take the parent window set at the time of the
 * call, or none while it is null.
 */
#include "platform/ui/qt/qt_prompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace kvx {

namespace {

QMessageBox::StandardButton toQt(PromptAnswer a)
{
    switch (a) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::Retry:
        return QMessageBox::Retry;
    case PromptAnswer::Abort:
        return QMessageBox::Abort;
    case PromptAnswer::Ignore:
        return QMessageBox::Ignore;
    }
    // Only a value outside the enum gets here.
    return QMessageBox::Ok;
}

QMessageBox::Icon toQt(PromptIcon i)
{
    switch (i) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

PromptAnswer QtPrompter::message(const MessageRequest &request)
{
    QMessageBox box(m_parent);
    box.setIcon(toQt(request.icon));
    box.setWindowTitle(request.title);
    // Texts such as "<GO> 1.00" must show literally.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    const auto answers = answersOf(request.buttons);
    QMessageBox::StandardButtons buttons;
    for (PromptAnswer a : answers)
        buttons |= toQt(a);
    box.setStandardButtons(buttons);
    // With an index out of range no default is set here, and the choice is left to Qt.
    if (request.defaultButton >= 0 && request.defaultButton < int(answers.size()))
        box.setDefaultButton(toQt(answers[size_t(request.defaultButton)]));
    // For standard buttons exec() returns the StandardButton value, so the same toQt() mapping
    // leads back to the answer.
    const int result = box.exec();
    for (PromptAnswer a : answers)
        if (result == toQt(a))
            return a;
    // Closing the box with Escape or the title bar counts as its cancel button.
    if (request.buttons == PromptButtons::YesNo)
        return PromptAnswer::No;
    return answers.size() > 1 ? answers.back() : answers.front();
}

void QtPrompter::notice(const MessageRequest &request, std::function<void()> closed)
{
    // On the heap because it outlives this call; WA_DeleteOnClose frees it when the operator
    // closes it.
    auto *box = new QMessageBox(m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Shown beside the windows, not over them: the window with the keyboard keeps it, so
    // the cue list's keys still fire while the box waits for its OK.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    box->setIcon(toQt(request.icon));
    box->setWindowTitle(request.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    box->setStandardButtons(QMessageBox::Ok);
    // Tied to destruction rather than to the OK button, so `closed` runs however the box goes: by
    // OK, by the title bar, or along with its parent window. Whatever it captures must still be
    // valid then.
    QObject::connect(box, &QObject::destroyed, [closed = std::move(closed)] {
        if (closed)
            closed();
    });
    box->show();
}

QString QtPrompter::fileDialog(const FileDialogRequest &request)
{
    // The directory may already be a full proposed path; a file name is added only when given, so
    // "shows" and "a.kvx3" become "shows/a.kvx3".
    QString start = request.directory;
    if (!request.fileName.isEmpty())
        start = start.isEmpty() ? request.fileName : start + QLatin1Char('/') + request.fileName;
    QString chosenFilter;
    QString path;
    switch (request.kind) {
    case FileDialogKind::Open:
        // getOpenFileName() accepts existing files only, so this case builds its own dialog with
        // AnyFile, which lets a missing name through.
        if (request.acceptMissing) {
            QFileDialog dialog(m_parent, request.title, start, request.filter);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::AnyFile);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
                path = dialog.selectedFiles().constFirst();
                chosenFilter = dialog.selectedNameFilter();
            }
            break;
        }
        path = QFileDialog::getOpenFileName(m_parent, request.title, start, request.filter,
                                            &chosenFilter);
        break;
    case FileDialogKind::Save:
        // Callers that ask their own overwrite question turn the dialog's off.
        path = QFileDialog::getSaveFileName(
            m_parent, request.title, start, request.filter, &chosenFilter,
            request.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialogKind::Folder:
        // Returns here because folders have no filter; selectedFilter is left untouched.
        return QFileDialog::getExistingDirectory(m_parent, request.title, start);
    }
    if (request.selectedFilter) {
        // Looks up the chosen filter among the entries separated by ";;". With "A (*.a);;B (*.b)"
        // and the second chosen, indexOf() gives 1 and the caller receives 2. A filter that is not
        // found counts as the first.
        const int index = int(request.filter.split(QStringLiteral(";;")).indexOf(chosenFilter));
        *request.selectedFilter = index < 0 ? 1 : index + 1;
    }
    return path;
}

std::optional<QString> QtPrompter::textInput(const TextInputRequest &request)
{
    bool ok = false;
    if (!request.items.isEmpty()) {
        // The list starts at its first entry and is not editable, so the answer is one of the
        // items; defaultText and password play no part here.
        const QString item = QInputDialog::getItem(m_parent, request.title, request.prompt,
                                                   request.items, 0, false, &ok);
        return ok ? std::optional<QString>(item) : std::nullopt;
    }
    const QString text = QInputDialog::getText(
        m_parent, request.title, request.prompt,
        request.password ? QLineEdit::Password : QLineEdit::Normal, request.defaultText, &ok);
    // Only `ok` tells a cancel from an empty entry: OK on an empty field returns an empty string,
    // not nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace kvx
