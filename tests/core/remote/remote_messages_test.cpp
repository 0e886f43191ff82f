/*
 * Checks Remote::err2Msg, which turns a captured exception into the Czech text shown to the user,
 * plus HttpStatusError's what text, Remote::platformInfo and the program channel's address. The
 * table test pairs error types and fault codes, with and without an override map, with their
 * expected texts. Connection, timeout and the listed HTTP status errors give the offline text;
 * other errors get a generic prefix followed by their what text; an unlisted fault code gets a
 * text naming the code. A separate test checks that err2Msg logs the error.
 */
#include "core/remote/channel.h"
#include "core/remote/remote.h"

#include "support/log_capture.h"

#include <QSysInfo>
#include <gtest/gtest.h>

using namespace remote;

namespace {

// The text expected for every connection, timeout and HTTP status failure in the table.
const QString offlineText =
    QStringLiteral("Nepodařilo se navázat spojení se serverem. Zkontrolujte připojení k "
                   "internetu a zkuste to znovu za několik minut.");

// Wraps any value as an exception_ptr, so the cases can be listed as data.
template <typename E> std::exception_ptr error(E e) {
    return std::make_exception_ptr(std::move(e));
}

} // namespace

TEST(RemoteErr2Msg, EveryRuleGivesItsText) {
    const Remote::MessageOverrides resetOverride{{1001, QStringLiteral("Neplatné uživatelské jméno.")}};
    // The 503 case carries an override for 1001 and still gives the offline text, so the overrides
    // only change fault texts. Fault 1002 with the same map is not overridden and gets the text
    // naming its code.
    const struct {
        std::exception_ptr error;
        Remote::MessageOverrides overrides;
        QString message;
    } cases[] = {
        {error(ConnectionError("https://x: Connection refused")), {}, offlineText},
        {error(TimeoutError("No reply")), {}, offlineText},
        {error(HttpStatusError(500, "Internal Server Error", "https://x")), {}, offlineText},
        {error(HttpStatusError(503, "Service Unavailable", "https://x")), resetOverride, offlineText},
        {error(XmlRpcError("The reply holds no <methodResponse> element")),
         {},
         QStringLiteral("Došlo k chybě. The reply holds no <methodResponse> element")},
        {error(std::runtime_error("format error")), {}, QStringLiteral("Došlo k chybě. format error")},
        {error(Fault(1001, "x")), resetOverride, QStringLiteral("Neplatné uživatelské jméno.")},
        {error(Fault(1, "x")), resetOverride, QStringLiteral("Server požadavek zamítl. Opakujte později.")},
        {error(Fault(1001, "x")),
         {},
         QStringLiteral(
             "Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím (Menu > Upravit přihlašovací "
             "údaje), že jsou údaje zadány správně.")},
        {error(Fault(1007, "x")), {}, QStringLiteral("Nebyla nalezena žádná záloha.")},
        {error(Fault(1008, "x")), {}, QStringLiteral("K této akci nemáte oprávnění.")},
        {error(Fault(1002, "x")), resetOverride,
         QStringLiteral("Chyba <1002> při komunikaci se serverem. Opakujte později.")},
        {std::make_exception_ptr(42), {}, QStringLiteral("Došlo k chybě. unknown error")},
        {error(misc::Error(misc::ErrorKind::Storage, "attempt to write a readonly database")),
         {},
         QStringLiteral(
             "Data se nepodařilo uložit do databáze: soubor nebo jeho složka je jen pro čtení, disk "
             "je plný, nebo databázi používá jiný program. Opravte to a zkuste to znovu.")},
        {error(misc::Error(misc::ErrorKind::Database, "database disk image is malformed")),
         {},
         QStringLiteral("Došlo k chybě. database disk image is malformed")},
    };
    // errorText of the error labels whichever case fails.
    for (const auto& c : cases)
        EXPECT_EQ(Remote::err2Msg(c.error, c.overrides), c.message) << errorText(c.error).toStdString();
}

// Here err2Msg takes the Fault itself and no overrides. The one log line holds the fault code and
// the server's message, not the user text.
TEST(RemoteErr2Msg, LogsTheErrorFirst) {
    test::LogCapture log;
    Remote::err2Msg(Fault(1007, QStringLiteral("Na serveru není záloha.")));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("err2Msg: Fault 1007: Na serveru není záloha.")});
}

// what() is HTTP, the status and the reason, without the URL; an empty reason leaves only HTTP and
// the status.
TEST(RemoteErr2Msg, HttpStatusMessageIsStatusAndReason) {
    EXPECT_STREQ(HttpStatusError(503, "Service Unavailable", "https://x").what(),
                 "HTTP 503 Service Unavailable");
    EXPECT_STREQ(HttpStatusError(500, "", "https://x").what(), "HTTP 500");
}

TEST(RemotePlatform, NamesTheOperatingSystemAndItsVersion) {
    EXPECT_EQ(Remote::platformInfo(),
              QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion());
    EXPECT_FALSE(QSysInfo::productType().isEmpty());
}

// TARVIK_SERVER_URL is the build-time address that the program's channel must use.
TEST(RemoteUrl, TheProgramsChannelCallsTheBuiltInAddress) {
    EXPECT_EQ(Channel::program().url(), QUrl(QStringLiteral(TARVIK_SERVER_URL)));
}
