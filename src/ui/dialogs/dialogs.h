#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace ui {

// A dialog to open: its kind (the QML dialog that shows it) and its arguments.
struct DialogRequest {
    QString kind;
    QVariantMap args{};
};

// Modal dialogs as C++ coroutines await them. The program's implementation shows QML dialogs
// (DialogService); tests put scripted fakes in its place.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Opens the dialog and ends when it closes: with its answer, or with nothing when it was dismissed
    // (Escape, a press outside it, its cancelling button).
    virtual QCoro::Task<std::optional<QVariant>> ask(DialogRequest request) = 0;

    // The modal progress dialog: shown until it is closed by its id.
    virtual int openProgress(const QString& text) = 0;
    virtual void closeProgress(int id) = 0;
};

// The kinds of dialogs the QML dialog host knows.
namespace dialog_kind {
inline const QString simple = QStringLiteral("simple");
inline const QString yesNo = QStringLiteral("yesNo");
inline const QString sleva = QStringLiteral("sleva");
inline const QString minSleva = QStringLiteral("minSleva");
inline const QString marze = QStringLiteral("marze");
inline const QString editNumber = QStringLiteral("editNumber");
inline const QString editText = QStringLiteral("editText");
inline const QString date = QStringLiteral("date"); // dialogDate
inline const QString monthYear = QStringLiteral("monthYear");
inline const QString pickSel = QStringLiteral("pickSel");
inline const QString toLimit = QStringLiteral("toLimit"); // DialogTOLimit
} // namespace dialog_kind

} // namespace ui
