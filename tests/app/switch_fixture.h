#pragma once

#include "app_fixture.h"
#include "core/remote/devserver_fixture.h"

#include <QFile>

namespace test {

// The data of the user "ada" on this device, ready for a switch to another login: a card with an
// order and a reminder, all recorded and not yet pushed, and a card deleted earlier.
class SwitchTest : public AppTest {
protected:
    void SetUp() override;

    void seedAda();
    // Closes the database and keeps a copy of its file; openCopy() gives each case that copy.
    void keepPristine();
    void openCopy();

    // What a look at the file tells: whose login is stored and how many of the old user's rows exist.
    struct Stored {
        QString username;
        qint64 karty = 0;
        qint64 objednavky = 0;
        qint64 poznamky = 0;
        qint64 operations = 0;
        bool onboarded = false; // LastVersionRunning present
    };
    Stored stored();
    // Either the old login with all of its rows, or the new login with none of them.
    void expectOldOrNew(const QString& newUser);

    // The bytes of the file or of its write-ahead log hold the text.
    bool fileHolds(const QByteArray& text);

    static AppState loggedIn(const QString& user) {
        return startState({{"Username", user}, {"PassSha512", DB::hashPassword(QStringLiteral("heslo"))}});
    }

    // Names in plain ASCII, so that the bytes of the file can be searched for them.
    QByteArray tag = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    QByteArray cardName = "PekarnaAdy" + tag;
    QByteArray deletedName = "SmazanaAdy" + tag;
    QString pristine = dir.filePath(QStringLiteral("pristine.db"));
};

} // namespace test
