/*
 * Tests the card and reminder editor logic against a real database through the AppTest fixture.
 * Each test builds an editor that shares the fixture's scripted dialogs and cubit. It drives the
 * editor with setText, setVykaz, save, leave and deleteKarta, and runs pending work with
 * test::settle(). It then checks the signals caught by QSignalSpy, the dialog requests recorded
 * and the stored rows. A failed disk write is simulated by SQLite triggers that abort every
 * insert, update and delete on one table. Dropping them shows the same editor can still save.
 * Dialog replies are set with dialogs.answer before the call that asks.
 */
#include "app_fixture.h"
#include "ui/card_editors/edit_karta_logic.h"
#include "ui/card_editors/edit_poznamka_logic.h"
#include "ui/fakes/scripted_dialogs.h"
#include "ui/navigation/editor_pages.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The editors over a real database, with scripted dialogs and the holder for their error bars.
class CardEditors : public test::AppTest {
protected:
    // Records the kind and arguments of each request in requests; tests set the reply with
    // answer() before the call that shows a dialog.
    test::ScriptedDialogs dialogs;

    // The cubit is made after the base setup; both editor builders hand cubit.get() to each editor
    // they make.
    void SetUp() override {
        AppTest::SetUp();
        makeCubit();
    }

    // Spies on the returned editor must be attached before the actions they are meant to catch.
    std::unique_ptr<EditKartaLogic> kartaEditor(const Karta& karta) {
        auto logic = std::make_unique<EditKartaLogic>();
        logic->setDialogs(&dialogs);
        logic->setCubit(cubit.get());
        logic->setArgs(editKartaArgs(karta));
        return logic;
    }
    std::unique_ptr<EditPoznamkaLogic> poznamkaEditor(const Poznamka& poznamka, std::optional<Karta> karta) {
        auto logic = std::make_unique<EditPoznamkaLogic>();
        logic->setDialogs(&dialogs);
        logic->setCubit(cubit.get());
        logic->setArgs(editPoznamkaArgs(poznamka, karta));
        return logic;
    }
    // A write of the table that fails, as a full disk or a lost file would.
    void failWrites(const QString& table) {
        // Creates three BEFORE triggers named fail_<table>_<INSERT|UPDATE|DELETE>, each aborting
        // its statement with a disk I/O error message; allowWrites drops exactly those names, so
        // it only undoes a failWrites on the same table.
        onDb([table](db::Sql& sql) {
            for (const char* when : {"INSERT", "UPDATE", "DELETE"})
                sql.exec(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                        "'disk I/O error'); END")
                             .arg(table, QLatin1String(when)));
        });
    }
    void allowWrites(const QString& table) {
        onDb([table](db::Sql& sql) {
            for (const char* when : {"INSERT", "UPDATE", "DELETE"})
                sql.exec(QStringLiteral("DROP TRIGGER fail_%1_%2").arg(table, QLatin1String(when)));
        });
    }
    QList<Poznamka> poznamky() { return test::run(DB::getPoznamky()); }
    // The card of every stored reminder, by key; -1 for none.
    QList<qint64> poznamkaKarty() {
        // Ordered by id_pozn so the list follows the reminders' keys; a null id_karty reads as -1,
        // which is how a reminder without a card shows up in expectations.
        return onDb([](db::Sql& sql) {
            QList<qint64> ids;
            for (const auto& row :
                 sql.select(QStringLiteral("SELECT id_karty FROM poznamka ORDER BY id_pozn")))
                ids << row.integer(u"id_karty").value_or(-1);
            return ids;
        });
    }
    // Empty when no snack is shown.
    QString snackText() { return state().snack ? state().snack->text() : QString(); }
    // The result carried by the last closeRequested emission, or nullopt if the editor never
    // closed.
    static std::optional<EditKartaResult> kartaResult(const QSignalSpy& closes) {
        return closes.isEmpty() ? std::nullopt : editKartaResultOf(closes.last().at(0));
    }
};

// Editing a field back to its opened value counts as no change: save closes with nop, no operation
// is recorded and the card's modification time stays.
TEST_F(CardEditors, UnchangedCardWritesNothingAndLeavesWithoutAQuestion) {
    const Karta opened = karta(addKarta(QStringLiteral("Potraviny Novák")));
    const qsizetype opsBefore = recordedKinds().size();
    // Moving the clock by a minute makes any write visible as a different time_upraveno.
    clock.advanceMillis(60'000);
    auto editor = kartaEditor(opened);
    QSignalSpy closes(editor.get(), &EditKartaLogic::closeRequested);
    QSignalSpy leaves(editor.get(), &EditKartaLogic::leaveRequested);

    // Changed and changed back, text and switch alike.
    editor->setText("jmeno", QStringLiteral("Potraviny Nováková"));
    editor->setText("jmeno", QStringLiteral("Potraviny Novák"));
    editor->setVykaz(false);
    editor->setVykaz(true);
    editor->save();
    test::settle();
    EXPECT_EQ(kartaResult(closes), std::optional(EditKartaResult::nop));
    EXPECT_EQ(karta(opened.id_karty()).time_upraveno(), opened.time_upraveno());
    EXPECT_EQ(recordedKinds().size(), opsBefore);

    // With nothing changed, the close button closes again with nop (two closes in all) and Escape
    // emits leaveRequested; neither asks a question.
    editor->leave(true);  // the close button
    editor->leave(false); // Escape
    EXPECT_EQ(closes.size(), 2);
    EXPECT_EQ(kartaResult(closes), std::optional(EditKartaResult::nop));
    EXPECT_EQ(leaves.size(), 1);
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

// A new card without a name shows a simple dialog, asks for focus on the name field and writes
// nothing. A name of only spaces passes and is stored unchanged, together with the IČO and the
// Vykaz flag a new card starts with.
TEST_F(CardEditors, NewCardNeedsANameAndKeepsItsBlanks) {
    auto editor = kartaEditor(Karta::empty());
    EXPECT_EQ(editor->title(), QStringLiteral(u"Nová Karta"));
    EXPECT_TRUE(editor->isNew());
    QSignalSpy closes(editor.get(), &EditKartaLogic::closeRequested);
    QSignalSpy focus(editor.get(), &EditKartaLogic::nazevFocusRequested);

    editor->setText("ico", QStringLiteral("12345678"));
    editor->save();
    test::settle();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].kind, dialog_kind::simple);
    EXPECT_EQ(dialogs.requests[0].args.value("title").toString(), QStringLiteral(u"Prázdný název karty"));
    EXPECT_EQ(dialogs.requests[0].args.value("message").toString(),
              QStringLiteral(u"Název karty nesmí být prázdný."));
    EXPECT_EQ(dialogs.requests[0].args.value("button").toString(), QStringLiteral("OK"));
    EXPECT_EQ(focus.size(), 1);
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_EQ(count("karta"), 0);

    // Blanks count as a name; they are not trimmed.
    editor->setText("jmeno", QStringLiteral("   "));
    editor->save();
    test::settle();
    EXPECT_EQ(kartaResult(closes), std::optional(EditKartaResult::savedChanges));
    const db::KartaMap all = test::run(DB::getKarty());
    ASSERT_EQ(all.size(), 1);
    const Karta saved = all.begin()->second;
    EXPECT_EQ(saved.jmeno(), QStringLiteral("   "));
    EXPECT_EQ(saved.ico(), QStringLiteral("12345678"));
    EXPECT_TRUE(saved.flags().has(KartaFlags::Vykaz));
}

// The card starts with bits Vykaz | 4; turning Vykaz off leaves 4 alone, and the modification time
// becomes the clock's time after the 90-second advance.
TEST_F(CardEditors, SwitchAloneSavesTheBitAndKeepsTheOthers) {
    const Karta opened = karta(addKarta(QStringLiteral("Drogerie"), KartaFlags::Vykaz | 4));
    clock.advanceMillis(90'000);
    auto editor = kartaEditor(opened);
    QSignalSpy closes(editor.get(), &EditKartaLogic::closeRequested);
    editor->setVykaz(false);
    editor->save();
    test::settle();
    EXPECT_EQ(kartaResult(closes), std::optional(EditKartaResult::savedChanges));
    const Karta saved = karta(opened.id_karty());
    EXPECT_EQ(saved.flags().bits(), 4);
    EXPECT_EQ(saved.jmeno(), QStringLiteral("Drogerie"));
    EXPECT_DOUBLE_EQ(saved.time_upraveno(), clock.seconds());
}

// Escape with discard emits leaveRequested without closing. Escape with stay, or a dismissed
// dialog (nullopt), does neither. The close button with discard closes with nop instead of
// leaving. Every case shows the same question.
TEST_F(CardEditors, LeaveQuestionAfterAChange) {
    struct Case {
        const char* what;
        bool cancelled; // the close button, else Escape
        std::optional<QVariant> answer;
        bool closesWithNop;
        bool leaves;
    };
    const Case cases[] = {
        {"Escape, discard", false, QVariant(true), false, true},
        {"Escape, stay", false, QVariant(false), false, false},
        {"Escape, dismissed", false, std::nullopt, false, false},
        {"close button, discard", true, QVariant(true), true, false},
    };
    const Karta opened = karta(addKarta(QStringLiteral("Pekárna")));
    for (const Case& c : cases) {
        dialogs.requests.clear();
        dialogs.answer(c.answer);
        // A fresh editor from the same stored card in each case, so each starts unchanged and only
        // the switch below makes it dirty.
        auto editor = kartaEditor(opened);
        QSignalSpy closes(editor.get(), &EditKartaLogic::closeRequested);
        QSignalSpy leaves(editor.get(), &EditKartaLogic::leaveRequested);
        editor->setVykaz(false); // the switch alone counts
        editor->leave(c.cancelled);
        test::settle();
        ASSERT_EQ(dialogs.requests.size(), 1) << c.what;
        const QVariantMap args = dialogs.requests[0].args;
        EXPECT_EQ(args.value("title").toString(), QStringLiteral(u"Zahodit změny?"));
        EXPECT_EQ(args.value("body").toString(),
                  QStringLiteral(u"Karta byla změněna.\nChcete odejít bez uložení změn?"));
        EXPECT_EQ(args.value("yesLabel").toString(), QStringLiteral(u"Ano, zahodit & odejít!"));
        EXPECT_EQ(args.value("noLabel").toString(), QStringLiteral(u"Ne, neodcházet."));
        EXPECT_EQ(kartaResult(closes) == EditKartaResult::nop, c.closesWithNop) << c.what;
        EXPECT_EQ(leaves.size(), c.leaves ? 1 : 0) << c.what;
    }
    // No case saved, so the stored flag is still on.
    EXPECT_TRUE(karta(opened.id_karty()).flags().has(KartaFlags::Vykaz)); // nothing written
}

// The delete question names the card as it was opened, not the edited name field. A no keeps the
// card; a yes deletes it with its reminders and closes with deleted.
TEST_F(CardEditors, DeleteAsksWithTheNameAsOpenedAndTakesTheRemindersAlong) {
    const Karta opened = karta(addKarta(QStringLiteral(u"Řeznictví U Zlatého")));
    test::run(DB::savePoznamka(Poznamka::empty({.karta = opened})));
    auto editor = kartaEditor(opened);
    QSignalSpy closes(editor.get(), &EditKartaLogic::closeRequested);
    editor->setText("jmeno", QStringLiteral("Jiný název"));

    dialogs.answer(QVariant(false));
    editor->deleteKarta();
    test::settle();
    ASSERT_EQ(dialogs.requests.size(), 1);
    const QVariantMap args = dialogs.requests[0].args;
    EXPECT_EQ(args.value("title").toString(),
              QStringLiteral(u"Chcete opravdu smazat tuto kartu (Řeznictví U Zlatého)?"));
    EXPECT_EQ(args.value("body").toString(),
              QStringLiteral(u"Karta i všechny její objednávky a upomínky budou nenávratně ztraceny."));
    EXPECT_EQ(args.value("yesLabel").toString(), QStringLiteral("Ano, smazat!"));
    EXPECT_EQ(args.value("noLabel").toString(), QStringLiteral("Ne, nechat."));
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_EQ(count("karta"), 1);

    dialogs.answer(QVariant(true));
    editor->deleteKarta();
    test::settle();
    EXPECT_EQ(kartaResult(closes), std::optional(EditKartaResult::deleted));
    EXPECT_EQ(count("karta"), 0);
    EXPECT_EQ(count("poznamka"), 0);

    // The count stays at the two earlier questions: deleting an unsaved card shows no dialog.
    auto fresh = kartaEditor(Karta::empty()); // a new card has nothing to delete
    fresh->deleteKarta();
    test::settle();
    EXPECT_EQ(dialogs.requests.size(), 2);
}

// While the table's writes fail, save keeps the edits, shows an error snack, journals
// "EditKarta.save" and does not close. Once writes are allowed, the same editor saves the same
// edits.
TEST_F(CardEditors, FailedCardWriteKeepsTheEditsSaysSoAndJournals) {
    const Karta opened = karta(addKarta(QStringLiteral("Květinářství")));
    auto editor = kartaEditor(opened);
    QSignalSpy closes(editor.get(), &EditKartaLogic::closeRequested);
    QSignalSpy busy(editor.get(), &EditKartaLogic::busyChanged);
    failWrites("karta");

    editor->setText("tel1", QStringLiteral("+420 777 123 456"));
    editor->save();
    test::settle();
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_FALSE(editor->busy());
    // busyChanged fires twice: on when the write starts, off when it fails.
    EXPECT_EQ(busy.size(), 2); // on while it ran, then off again
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Kartu se nepodařilo uložit.")))
        << snackText().toStdString();
    EXPECT_EQ(state().snack->kind(), Snack::Kind::ErrSnack);
    const QStringList journal = this->journal();
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_TRUE(journal.last().contains("EditKarta.save")) << journal.last().toStdString();
    EXPECT_EQ(editor->edit().texts.value("tel1"), QStringLiteral("+420 777 123 456"));

    // The DELETE trigger makes the delete fail too, even after a yes: the card stays and the
    // editor stays open.
    dialogs.answer(QVariant(true));
    editor->deleteKarta();
    test::settle();
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Kartu se nepodařilo smazat.")));
    EXPECT_EQ(count("karta"), 1);

    allowWrites("karta"); // the same edits, once the disk has room
    editor->save();
    test::settle();
    EXPECT_EQ(kartaResult(closes), std::optional(EditKartaResult::savedChanges));
    EXPECT_EQ(karta(opened.id_karty()).tel1(), QStringLiteral("+420 777 123 456"));
}

// Both editors are saved twice while their writes are held. Only one row is written and one close
// emitted each, so a save pressed while busy is ignored.
TEST_F(CardEditors, DoublePressSavesOnce) {
    auto kartaEdit = kartaEditor(Karta::empty());
    QSignalSpy kartaCloses(kartaEdit.get(), &EditKartaLogic::closeRequested);
    kartaEdit->setText("jmeno", QStringLiteral("Nová prodejna"));
    auto poznamkaEdit = poznamkaEditor(Poznamka::empty(), std::nullopt);
    QSignalSpy poznamkaCloses(poznamkaEdit.get(), &EditPoznamkaLogic::closeRequested);
    {
        test::DbGate gate; // both writes wait while the second presses come
        kartaEdit->save();
        kartaEdit->save();
        poznamkaEdit->save();
        poznamkaEdit->save();
        // Busy stays on while the gate holds the database work; the gate releases it at the end of
        // this scope.
        EXPECT_TRUE(kartaEdit->busy());
        EXPECT_TRUE(poznamkaEdit->busy());
    }
    test::settle();
    EXPECT_EQ(count("karta"), 1);
    EXPECT_EQ(count("poznamka"), 1);
    EXPECT_EQ(kartaCloses.size(), 1);
    EXPECT_EQ(poznamkaCloses.size(), 1);
}

// A new reminder is stored on save even unchanged: it closes with true, empty text, today's date
// as due date and the given card. A stored reminder whose text is typed and cleared again closes
// with false and keeps its time_zadano despite the hour's advance.
TEST_F(CardEditors, ReminderSavesNewAtOnceButAnUnchangedOneNot) {
    const Karta k = karta(addKarta(QStringLiteral("Trafika")));
    auto fresh = poznamkaEditor(Poznamka::empty({.karta = k}), k);
    EXPECT_EQ(fresh->title(), QStringLiteral(u"Nová upomínka"));
    EXPECT_EQ(fresh->heading(), QStringLiteral("Trafika"));
    QSignalSpy freshCloses(fresh.get(), &EditPoznamkaLogic::closeRequested);
    fresh->save();
    test::settle();
    ASSERT_EQ(freshCloses.size(), 1);
    EXPECT_EQ(editPoznamkaResultOf(freshCloses[0][0]), std::optional(true));
    QList<Poznamka> stored = poznamky();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].poznamka(), QString());
    // The fixture's today, the same 2024-05-01 the date picker test starts from.
    EXPECT_EQ(stored[0].date_final(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(poznamkaKarty(), QList<qint64>{k.id_karty()});

    clock.advanceMillis(3'600'000);
    auto same = poznamkaEditor(stored[0], k);
    EXPECT_EQ(same->title(), QStringLiteral(u"Upravit upomínku"));
    QSignalSpy sameCloses(same.get(), &EditPoznamkaLogic::closeRequested);
    same->setText(QStringLiteral("x"));
    same->setText(QString());
    same->save();
    test::settle();
    ASSERT_EQ(sameCloses.size(), 1);
    EXPECT_EQ(editPoznamkaResultOf(sameCloses[0][0]), std::optional(false));
    EXPECT_EQ(poznamky()[0].time_zadano(), stored[0].time_zadano());
}

// Editing a done reminder (stav 1) rewrites the same row with stav 0, the new text, the old due
// date and time_zadano set to now. A reminder without a card saves with a null card, read back as
// -1.
TEST_F(CardEditors, EditedDoneReminderOpensAgainAndOneWithoutCardStaysWithout) {
    const Karta k = karta(addKarta(QStringLiteral("Trafika")));
    const qint64 id =
        test::run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = k,
                                                           .poznamka = QStringLiteral("hotovo"),
                                                           .date_final = QStringLiteral("2024-06-01"),
                                                           .stav = 1})));
    auto done = poznamkaEditor(test::run(DB::getPoznamky({.karta = k}))[0], k);
    QSignalSpy closes(done.get(), &EditPoznamkaLogic::closeRequested);
    done->setText(QStringLiteral("ještě jednou"));
    done->save();
    test::settle();
    EXPECT_EQ(editPoznamkaResultOf(closes.last()[0]), std::optional(true));
    Poznamka saved = poznamky()[0];
    EXPECT_EQ(saved.id_pozn(), id);
    EXPECT_EQ(saved.stav(), 0);
    EXPECT_EQ(saved.poznamka(), QStringLiteral(u"ještě jednou"));
    EXPECT_EQ(saved.date_final(), QStringLiteral("2024-06-01"));
    EXPECT_DOUBLE_EQ(saved.time_zadano(), clock.seconds());

    auto loose = poznamkaEditor(Poznamka::empty(), std::nullopt);
    EXPECT_FALSE(loose->hasKarta());
    EXPECT_EQ(loose->heading(), QStringLiteral("Bez karty"));
    loose->save();
    test::settle();
    EXPECT_EQ(poznamkaKarty(), (QList<qint64>{k.id_karty(), -1}));
}

// The picker opens on the stored date clamped to its range: past dates and unreadable text open on
// today, dates past the last day open on the last day.
TEST_F(CardEditors, DatePickerOpensWithinItsRange) {
    // Now is 2024-05-01 12:00; the picker offers 2024-05-01 to 2026-05-01.
    struct Case {
        const char* what;
        QString stored;
        QString initial;
    };
    const Case cases[] = {
        {"due yesterday opens on today", "2024-04-30", "2024-05-01"},
        {"due today", "2024-05-01", "2024-05-01"},
        {"due next month", "2024-06-15", "2024-06-15"},
        {"far ahead, from another device's clock", "2031-01-01", "2026-05-01"},
        {"a date that does not read: now", "zítra", "2024-05-01"},
    };
    for (const Case& c : cases) {
        dialogs.requests.clear();
        auto editor = poznamkaEditor(Poznamka(PoznamkaFields{.date_final = c.stored}), std::nullopt);
        editor->openDatePicker(false);
        test::settle();
        ASSERT_EQ(dialogs.requests.size(), 1) << c.what;
        const QVariantMap args = dialogs.requests[0].args;
        EXPECT_EQ(dialogs.requests[0].kind, dialog_kind::date);
        EXPECT_EQ(args.value("first").toString(), QStringLiteral("2024-05-01")) << c.what;
        EXPECT_EQ(args.value("last").toString(), QStringLiteral("2026-05-01")) << c.what;
        EXPECT_EQ(args.value("initial").toString(), c.initial) << c.what;
    }
}

// Picking the day already chosen marks nothing changed, and a cancelled pick keeps the chosen day.
// A different day marks the reminder changed, and save then updates the same row.
TEST_F(CardEditors, PickedDateCountsOnlyWhenItDiffers) {
    const qint64 id =
        test::run(DB::savePoznamka(Poznamka(PoznamkaFields{.date_final = QStringLiteral("2024-06-15")})));
    const Poznamka stored = poznamky()[0];
    auto editor = poznamkaEditor(stored, std::nullopt);
    QSignalSpy closes(editor.get(), &EditPoznamkaLogic::closeRequested);
    QSignalSpy focus(editor.get(), &EditPoznamkaLogic::textFocusRequested);

    dialogs.answer(QStringLiteral("2024-06-15")); // the day already chosen
    editor->openDatePicker(true);
    test::settle();
    // After openDatePicker(true), one textFocusRequested is emitted once the pick returns.
    EXPECT_EQ(focus.size(), 1); // the text field gets its focus back
    EXPECT_FALSE(editor->edit().userChangedStuff());
    // The chosen day shown in long form with its weekday: 2024-06-15 is a Saturday.
    EXPECT_EQ(editor->currentDate(), QStringLiteral("sobota, 15. června 2024"));

    dialogs.answer(std::nullopt); // cancelled: keeps the chosen day
    editor->openDatePicker(false);
    test::settle();
    EXPECT_EQ(editor->currentDate(), QStringLiteral("sobota, 15. června 2024"));

    dialogs.answer(QStringLiteral("2024-07-02"));
    editor->openDatePicker(false);
    test::settle();
    EXPECT_TRUE(editor->edit().userChangedStuff());
    editor->save();
    test::settle();
    EXPECT_EQ(editPoznamkaResultOf(closes.last()[0]), std::optional(true));
    EXPECT_EQ(poznamky()[0].id_pozn(), id);
    EXPECT_EQ(poznamky()[0].date_final(), QStringLiteral("2024-07-02"));
}

// An unchanged reminder leaves at once. After an edit, the close button asks first; a no keeps the
// editor open and returns focus to the text. A failed write keeps the text and reports it. A later
// yes closes with false.
TEST_F(CardEditors, ReminderLeaveQuestionAndFailedWrite) {
    auto editor = poznamkaEditor(Poznamka::empty(), std::nullopt);
    QSignalSpy closes(editor.get(), &EditPoznamkaLogic::closeRequested);
    QSignalSpy leaves(editor.get(), &EditPoznamkaLogic::leaveRequested);
    QSignalSpy focus(editor.get(), &EditPoznamkaLogic::textFocusRequested);
    editor->leave(false); // unchanged: at once
    EXPECT_EQ(leaves.size(), 1);

    editor->setText(QStringLiteral("objednat zboží"));
    dialogs.answer(QVariant(false));
    editor->leave(true);
    test::settle();
    ASSERT_EQ(dialogs.requests.size(), 1);
    const QVariantMap args = dialogs.requests[0].args;
    EXPECT_EQ(args.value("title").toString(), QStringLiteral(u"Zahodit změny?"));
    EXPECT_EQ(args.value("body").toString(),
              QStringLiteral(u"Poznámka byla změněna.\nChcete odejít bez uložení změn?"));
    EXPECT_EQ(args.value("yesLabel").toString(), QStringLiteral(u"Ano, zahodit změny & odejít!"));
    EXPECT_EQ(args.value("noLabel").toString(), QStringLiteral(u"Ne, neodcházet."));
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_EQ(focus.size(), 1);

    failWrites("poznamka");
    editor->save();
    test::settle();
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_FALSE(editor->busy());
    EXPECT_TRUE(snackText().startsWith(QStringLiteral(u"Upomínku se nepodařilo uložit.")));
    EXPECT_TRUE(journal().last().contains("EditPoznamka.save"));
    EXPECT_EQ(editor->text(), QStringLiteral(u"objednat zboží"));

    allowWrites("poznamka");
    dialogs.answer(QVariant(true));
    editor->leave(true);
    test::settle();
    // Unlike the card editor's close button, which closes with nop, a discarded reminder closes
    // with false.
    EXPECT_EQ(editPoznamkaResultOf(closes.last()[0]), std::optional(false));
    // The only save failed, so the new reminder was never stored.
    EXPECT_EQ(count("poznamka"), 0);
}

} // namespace
