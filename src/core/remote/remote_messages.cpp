// Remote::err2Msg: the Czech message of a failed server call.
#include "core/remote/remote.h"

#include <QDebug>

namespace remote {

bool Remote::isConnectionFailure(const std::exception& error) {
    return dynamic_cast<const ConnectionError*>(&error) != nullptr;
}

QString Remote::err2Msg(const std::exception& error, const MessageOverrides& overrides) {
    qDebug().noquote() << "err2Msg: " + errorText(error);
    if (isConnectionFailure(error))
        return QStringLiteral(
            "Nepodařilo se navázat spojení se serverem. Zkontrolujte připojení k internetu a "
            "zkuste to znovu za několik minut.");
    const auto* fault = dynamic_cast<const Fault*>(&error);
    if (!fault)
        return QStringLiteral("Došlo k chybě. ") + errorText(error);
    if (const auto it = overrides.constFind(fault->code()); it != overrides.constEnd())
        return *it;
    switch (fault->code()) {
    case 1:
        return QStringLiteral("Server požadavek zamítl. Opakujte později.");
    case 1001:
        return QStringLiteral("Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím (Menu > Upravit "
                              "přihlašovací údaje), že jsou údaje zadány správně.");
    case 1007:
        return QStringLiteral("Nebyla nalezena žádná záloha.");
    case 1008:
        return QStringLiteral("K této akci nemáte oprávnění.");
    default:
        return QStringLiteral("Chyba <%1> při komunikaci se serverem. Opakujte později.").arg(fault->code());
    }
}

QString Remote::err2Msg(const std::exception_ptr& error, const MessageOverrides& overrides) {
    if (!error)
        return err2Msg(std::runtime_error("no error"), overrides);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return err2Msg(e, overrides);
    } catch (...) {
        qDebug().noquote() << "err2Msg: unknown error";
        return QStringLiteral("Došlo k chybě. unknown error");
    }
}

} // namespace remote
