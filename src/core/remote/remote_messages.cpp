// Remote::err2Msg: the one place where a failure becomes the Czech text the user sees.
#include "core/remote/remote.h"

#include "core/remote/remote_log.h"

namespace remote {

namespace {

// The one text shown for every failure classed as Storage.
const QString kNotSavedText = QStringLiteral(
    "Data se nepodařilo uložit do databáze: soubor nebo jeho složka je jen pro čtení, disk je plný, "
    "nebo databázi používá jiný program. Opravte to a zkuste to znovu.");

// A caller's override for the fault's code wins over every built-in text, the named codes below
// included.
QString faultMessage(const Fault& fault, const Remote::MessageOverrides& overrides) {
    if (const auto it = overrides.constFind(fault.code()); it != overrides.constEnd())
        return *it;
    switch (fault.code()) {
    case 1:
        return QStringLiteral("Server požadavek zamítl. Opakujte později.");
    case kBadLoginFault:
        return QStringLiteral("Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím (Menu > Upravit "
                              "přihlašovací údaje), že jsou údaje zadány správně.");
    case kNoBackupFault:
        return QStringLiteral("Nebyla nalezena žádná záloha.");
    case kForbiddenFault:
        return QStringLiteral("K této akci nemáte oprávnění.");
    default:
        // Any other code is shown by its number, e.g. code 7 gives "Chyba <7> …".
        return QStringLiteral("Chyba <%1> při komunikaci se serverem. Opakujte později.").arg(fault.code());
    }
}

} // namespace

// True only for errors that misc::errorKind classes as Offline; any other kind, or none, gives
// false.
bool Remote::isConnectionFailure(const std::exception& error) {
    return misc::errorKind(error) == misc::ErrorKind::Offline;
}

QString Remote::err2Msg(const std::exception& error, const MessageOverrides& overrides) {
    // The full error text is logged before the user's text is chosen, so the detail survives where
    // the message hides it.
    qCDebug(lcRemote).noquote() << "err2Msg: " + errorText(error);
    const std::optional<misc::ErrorKind> kind = misc::errorKind(error);
    if (kind == misc::ErrorKind::Offline)
        return QStringLiteral(
            "Nepodařilo se navázat spojení se serverem. Zkontrolujte připojení k internetu a "
            "zkuste to znovu za několik minut.");
    // A Fault counts only with the ServerFault kind; a Fault of another kind, or a ServerFault
    // error of another class, falls through to the checks below.
    if (const auto* fault = dynamic_cast<const Fault*>(&error); fault && kind == misc::ErrorKind::ServerFault)
        return faultMessage(*fault, overrides);
    if (kind == misc::ErrorKind::Storage)
        return kNotSavedText;
    // Database, protocol and record failures, and exceptions that are not the program's own.
    return QStringLiteral("Došlo k chybě. ") + errorText(error);
}

QString Remote::err2Msg(const std::exception_ptr& error, const MessageOverrides& overrides) {
    // A null pointer gets the generic text for a runtime_error "no error".
    if (!error)
        return err2Msg(std::runtime_error("no error"), overrides);
    try {
        // Rethrowing recovers the exception's type so the std::exception overload can classify it.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return err2Msg(e, overrides);
    } catch (...) {
        // An exception not derived from std::exception has no readable text, so a fixed one is
        // used.
        qCDebug(lcRemote).noquote() << "err2Msg: unknown error";
        return QStringLiteral("Došlo k chybě. unknown error");
    }
}

} // namespace remote
