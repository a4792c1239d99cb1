/*
 * Drives the company-data window and the first-start name dialog by keys, clicks and the
 * clipboard, once on each database engine, and checks what ends up in the TLicenca row. SetUp
 * seeds the row's name and address so every window opens on known values. company() reads the row
 * back after a save, and the tests compare it with what the boxes showed. The save is exercised
 * through its refusals (missing NIF, a capital the box cannot hold, a declined confirmation, a row
 * locked by another connection) and through its success, and a second window is opened to check
 * how stored values are shown again.
 */
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/DatabaseOpener.h"
#include "shell/ui/CompanyNameDialog.h"
#include "shell/ui/CompanyWindow.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell::ui;

namespace {

// Rights under which the window may save. The read-only test below keeps the first flag and
// reverses the other three, and then expects Gravar to be disabled.
rights::RightsRow alterRight()
{
    return {true, true, false, false};
}

} // namespace

class CompanyWindowTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        // The base fixture opens the engine under test, and it may skip the test when that engine
        // is unavailable. Touching db() after a skip would fail, so SetUp returns early.
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        // Every test starts from this name and address. The tests then check that a failed save
        // leaves "Rua Velha, 1" in place and that the name box shows "Gestão Predial, Lda."
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?, Morada = ?"),
                  {QStringLiteral("Gestão Predial, Lda."), QStringLiteral("Rua Velha, 1")});
    }
    // The optional result is dereferenced without a check, so the tests rely on TLicenca always
    // holding a row.
    db::Row company() { return *db().queryOne(QStringLiteral("SELECT * FROM TLicenca")); }
};
LUMIRO_BOTH_ENGINES(CompanyWindowTest);

// The first start's name of the firm by the keys alone: typed, Tab to
// "Gravar", Enter presses it as a click does.
TEST_P(CompanyWindowTest, TheFirstStartsNameIsSavedByEnterOnTheFocusedGravar)
{
    // An empty name is what makes the first-start dialog ask for one.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ''"));
    CompanyNameDialog d(session());
    ASSERT_TRUE(test::activate(&d));
    // pressKeys returns the messages shown while typing. Empty means the Tab and Enter reached
    // Gravar and the save raised no message box.
    EXPECT_TRUE(test::pressKeys(test::child<QLineEdit>(&d, "txtNome"), QStringLiteral("Predial Lda\t\n")).isEmpty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(company().text(u"Nome"), QStringLiteral("Predial Lda"));
}

TEST_P(CompanyWindowTest, TaxNumberRequiredThenSaved)
{
    // Fresh fixture values with no NIF: the first save must be refused.
    CompanyWindow w(session(), alterRight());
    w.show();
    auto* name = test::child<QLineEdit>(&w, "txtNome");
    EXPECT_EQ(name->text(), QStringLiteral("Gestão Predial, Lda."));
    EXPECT_TRUE(name->isReadOnly());
    auto* nif = test::child<QLineEdit>(&w, "mskNIF");
    // An empty mask shows one underscore per place, ten in all.
    EXPECT_EQ(nif->displayText(), QStringLiteral("__________"));

    test::child<QLineEdit>(&w, "txtMorada")->setText(QStringLiteral("Avenida Nova, 20"));
    // The refusal must leave both the window and the stored address as they were. An address typed
    // before the refusal is not written.
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), QStringLiteral("NIF Obrigatório!"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(company().text(u"Morada"), QStringLiteral("Rua Velha, 1"));

    // Puts the cursor on the mask's first place, so the nine digits fill it from the left.
    nif->setCursorPosition(0);
    QTest::keyClicks(nif, QStringLiteral("501234567"));
    auto* capital = test::child<QLineEdit>(&w, "mskCapital");
    // A point typed in the capital is a comma.
    QTest::keyClicks(capital, QStringLiteral("25000.5"));
    // The box turns the typed point into the decimal comma before the save reads it.
    EXPECT_EQ(capital->text(), QStringLiteral("25000,5"));
    // Padded with spaces so the stored "123" below shows that the save trims the text.
    test::child<QLineEdit>(&w, "txtAPEGAC")->setText(QStringLiteral(" 123 "));
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::DadosActualizados));
    EXPECT_FALSE(w.isVisible());

    const db::Row row = company();
    EXPECT_EQ(row.integer(u"NContribuinte"), 501234567);
    EXPECT_EQ(row.text(u"Morada"), QStringLiteral("Avenida Nova, 20"));
    // The capital is stored with a thousands point and two decimals: "25000,5" becomes
    // "25.000,50".
    EXPECT_EQ(row.text(u"CapSocial"), QStringLiteral("25.000,50"));
    EXPECT_EQ(row.text(u"APEGAC"), QStringLiteral("123"));
    // The name box is read-only here, so the save leaves the name untouched.
    EXPECT_EQ(row.text(u"Nome"), QStringLiteral("Gestão Predial, Lda."));

    // Shown again: the number left-aligned in its mask, the capital as stored.
    CompanyWindow again(session(), alterRight());
    // Nine digits in a ten-place mask fill the first nine places and leave the last underscore.
    EXPECT_EQ(test::child<QLineEdit>(&again, "mskNIF")->displayText(), QStringLiteral("501234567_"));
    EXPECT_EQ(test::child<QLineEdit>(&again, "mskCapital")->text(), QStringLiteral("25.000,50"));
}

// Enter moves on from a box and presses a command button that has the
// focus: "Gravar" saves (its refusal shown), "Sair" closes.
TEST_P(CompanyWindowTest, EnterPressesAFocusedButtonAndMovesOnFromABox)
{
    CompanyWindow w(session(), alterRight());
    // Keys only reach a widget in the active window, so the test stops if activation fails.
    ASSERT_TRUE(test::activate(&w));
    auto* morada = test::child<QLineEdit>(&w, "txtMorada");
    EXPECT_EQ(test::pressKeys(morada, QStringLiteral("\n")), QStringList());
    // Enter in a text box moves the focus on instead of saving.
    EXPECT_FALSE(morada->hasFocus());
    EXPECT_EQ(test::pressKeys(test::child<QPushButton>(&w, "btnGravar"), QStringLiteral("\n")),
              QStringList{QStringLiteral("NIF Obrigatório!")});
    EXPECT_TRUE(w.isVisible());
    // Enter on Sair closes the window without any message.
    EXPECT_EQ(test::pressKeys(test::child<QPushButton>(&w, "btnSair"), QStringLiteral("\n")), QStringList());
    EXPECT_FALSE(w.isVisible());
}

TEST_P(CompanyWindowTest, WithoutTheAlterRightTheDataIsOnlyShown)
{
    // With this row Gravar is disabled, yet the stored address is still loaded into the box.
    CompanyWindow w(session(), rights::RightsRow{true, false, true, true});
    EXPECT_FALSE(test::child<QPushButton>(&w, "btnGravar")->isEnabled());
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtMorada")->text(), QStringLiteral("Rua Velha, 1"));
}

TEST_P(CompanyWindowTest, TheSaveAsksWhenTheSettingsSaySo)
{
    // ConfAlt makes every save ask for confirmation first.
    SetupRow::write(db(), {{"ConfAlt", true}});
    // The NIF is set so the save gets past its required-field check and reaches the question.
    db().exec(QStringLiteral("UPDATE TLicenca SET NContribuinte = 501234567"));
    CompanyWindow w(session(), alterRight());
    w.show();
    test::child<QLineEdit>(&w, "txtFax")->setText(QStringLiteral("210 000 001"));
    QString question;
    // Answers the coming question with "Não". A refused confirmation must leave Fax unstored and
    // the window open.
    test::answerNextMessageBox(&question, texto(txt::Nao));
    test::child<QPushButton>(&w, "btnGravar")->click();
    EXPECT_EQ(question, texto(txt::ConfirmaAlterar));
    EXPECT_TRUE(company().text(u"Fax").isEmpty());
    EXPECT_TRUE(w.isVisible());
}

TEST_P(CompanyWindowTest, ALockedRowIsReportedAndNothingTypedIsLost)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET NContribuinte = 501234567"));
    // The window's connection waits little for a lock; another program holds
    // the company row (on the files, the write lock) while the user saves.
    InstallSettings impatient = folder().settings();
    // The window's connection gives up on a lock after 300 ms, so the refusal arrives quickly.
    impatient.busyTimeoutMs = 300;
    std::unique_ptr<db::Database> patient = db::openDatabases(impatient);
    // The session now uses the impatient connection. After the swap, `patient` holds the
    // connection the session had before.
    std::swap(session().database, patient);
    // A second connection with the normal settings plays the other program holding the lock.
    std::unique_ptr<db::Database> other = db::openDatabases(folder().settings());

    CompanyWindow w(session(), alterRight());
    w.show();
    test::child<QLineEdit>(&w, "txtMorada")->setText(QStringLiteral("Avenida Nova, 20"));
    test::child<QLineEdit>(&w, "txtEmail")->setText(QStringLiteral("geral@predial.example"));
    {
        // The open transaction and its update keep the lock on the company row until the rollback
        // below.
        db::Transaction holding(*other);
        other->exec(QStringLiteral("UPDATE TLicenca SET Fax = ?"), {QStringLiteral("outro posto")});
        const QString seen = test::clickReadingMessage(&w, "btnGravar");
        // The save fails with a message of its own. The text is streamed so a different message
        // shows up in the failure output.
        EXPECT_TRUE(seen.startsWith(QStringLiteral("Erro GravarEmpresa"))) << seen.toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(test::child<QLineEdit>(&w, "txtMorada")->text(), QStringLiteral("Avenida Nova, 20"));
        EXPECT_EQ(test::child<QLineEdit>(&w, "txtEmail")->text(), QStringLiteral("geral@predial.example"));
        // Releasing the lock leaves Fax as it was, and the same window then saves without being
        // reopened.
        holding.rollback();
    }
    // Once the other program lets go, the same window saves.
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::DadosActualizados));
    EXPECT_EQ(company().text(u"Morada"), QStringLiteral("Avenida Nova, 20"));
    EXPECT_EQ(company().text(u"Email"), QStringLiteral("geral@predial.example"));
}

// The capital typed key by key holds two decimals at most; a capital of more
// is refused at the save with nothing changed; what the box holds is stored.
TEST_P(CompanyWindowTest, TheCapitalKeepsItsDecimals)
{
    // Starts from a stored capital so the test can check that a refused save leaves it unchanged.
    db().exec(QStringLiteral("UPDATE TLicenca SET NContribuinte = 501234567, CapSocial = '5.000,00'"));
    CompanyWindow w(session(), alterRight());
    w.show();
    auto* capital = test::child<QLineEdit>(&w, "mskCapital");
    // A shared helper that checks, key by key, that the box holds at most two decimals and refuses
    // more with ValorInvalido.
    test::expectDecimalsKept(capital, 2, texto(txt::ValorInvalido));
    // Typed, "0,00495" leaves "0,00": stored as it shows.
    EXPECT_EQ(test::typeKeys(capital, QStringLiteral("0,00495")).size(), 3);
    EXPECT_EQ(capital->text(), QStringLiteral("0,00"));
    const db::Row before = company();
    // setText bypasses the key-by-key limit, so the box really holds five decimals when Gravar is
    // clicked.
    capital->setText(QStringLiteral("0,00495"));
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::ValorInvalido));
    EXPECT_EQ(company().text(u"CapSocial"), before.text(u"CapSocial"));
    // The same keys typed again leave "0,00" in the box, and that is what the save stores.
    EXPECT_EQ(test::typeKeys(capital, QStringLiteral("0,00495")).size(), 3);
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::DadosActualizados));
    EXPECT_EQ(company().text(u"CapSocial"), QStringLiteral("0,00"));

    // A second window starts from the stored "0,00" and shows that a capital which fits is stored
    // with grouping.
    CompanyWindow again(session(), alterRight());
    again.show();
    auto* other = test::child<QLineEdit>(&again, "mskCapital");
    EXPECT_TRUE(test::typeKeys(other, QStringLiteral("12345,67")).isEmpty());
    EXPECT_EQ(test::clickReadingMessage(&again, "btnGravar"), texto(txt::DadosActualizados));
    EXPECT_EQ(company().text(u"CapSocial"), QStringLiteral("12.345,67"));
}

// A pasted capital is read as a typed one: a value its box cannot hold (a
// minus, more whole digits) is refused at the save and at the box, with
// nothing stored; a value it holds is saved as shown, and a later visit of
// the box (entered for editing, then left) keeps it as it is.
TEST_P(CompanyWindowTest, APastedCapitalIsSavedOnlyAsTheBoxHoldsItAndSurvivesAVisit)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET NContribuinte = 501234567, CapSocial = '5.000,00'"));
    // Activates the window, focuses the box and selects all of it, so the pasted text replaces
    // what the box held rather than being inserted.
    const auto paste = [](QLineEdit* box, const char* text) {
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        box->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        box->paste();
    };
    // Leaves the box with Enter; the message it shows, if any.
    const auto leave = [](QLineEdit* box) {
        QString seen;
        // Arms the answer before the key, since a message shown by leaving the box would block.
        // disarm drops the answer if no message came, so it cannot answer a later box.
        test::answerNextMessageBox(&seen);
        QTest::keyClick(box, Qt::Key_Return);
        test::prompter().disarm();
        return seen;
    };
    // Two ways out of range: a minus sign, and eleven whole digits where the sound case below
    // shows ten fit.
    for (const char* pasted : {"-1,00", "-1", "-1.234,50", "99.999.999.999,00"}) {
        SCOPED_TRACE(pasted);
        CompanyWindow w(session(), alterRight());
        w.show();
        auto* capital = test::child<QLineEdit>(&w, "mskCapital");
        paste(capital, pasted);
        // The same refusal as a typed value: the save shows ValorInvalido and the stored
        // "5.000,00" stays.
        EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::ValorInvalido));
        EXPECT_EQ(company().text(u"CapSocial"), QStringLiteral("5.000,00"));
        paste(capital, pasted);
        EXPECT_EQ(leave(capital), texto(txt::ValorInvalido));
        // Leaving the box with an invalid paste empties it after the message.
        EXPECT_TRUE(capital->text().isEmpty());
    }
    const struct {
        const char* pasted;
        const char* stored;
        const char* editing;
    } sound[] = {
        {"1.234,50", "1.234,50", "1234,5"},
        {"1234.5", "1.234,50", "1234,5"},
        {"9.999.999.999,99", "9.999.999.999,99", "9999999999,99"},
        {"0,00", "0,00", "0"},
    };
    for (const auto& c : sound) {
        SCOPED_TRACE(c.pasted);
        {
            CompanyWindow w(session(), alterRight());
            w.show();
            paste(test::child<QLineEdit>(&w, "mskCapital"), c.pasted);
            EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::DadosActualizados));
            EXPECT_EQ(company().text(u"CapSocial"), QString::fromUtf8(c.stored));
        }
        CompanyWindow again(session(), alterRight());
        again.show();
        // The box only switches to its editing form once it has focus in the active window.
        QApplication::setActiveWindow(&again);
        auto* capital = test::child<QLineEdit>(&again, "mskCapital");
        EXPECT_EQ(capital->text(), QString::fromUtf8(c.stored));
        capital->setFocus();
        EXPECT_EQ(capital->text(), QString::fromUtf8(c.editing));
        // Leaving must bring back the stored form without a message, and a second save must store
        // the same text, so the visit loses nothing.
        EXPECT_TRUE(leave(capital).isEmpty());
        EXPECT_EQ(capital->text(), QString::fromUtf8(c.stored));
        EXPECT_EQ(test::clickReadingMessage(&again, "btnGravar"), texto(txt::DadosActualizados));
        EXPECT_EQ(company().text(u"CapSocial"), QString::fromUtf8(c.stored));
    }
}
