/*
 * Widget tests for the direct-debit authorisation windows: a payer's authorisations, a
 * condominium's creation window and the button on the payer record. seed gives two condominiums
 * the creditor id 123456 and adds three payers. In C1, Ana, Rui and Eva each own a fraction, and
 * in C2 Rui owns while Ana rents. It sets the last authorisation number to 41 and registers the
 * windows, so registry_ can open them from a WindowRequest built by request(). Tests drive the
 * widgets by object name and read back the messages shown and the rows written.
 */
#include "banking/Adc.h"
#include "banking/ui/AuthorisationCreationWindow.h"
#include "banking/ui/BankingWindows.h"
#include "banking/ui/PayerAuthorisationsWindow.h"
#include "core/SetupRow.h"
#include "core/ui/WindowRegistry.h"
#include "entities/ui/PayerWindows.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include "../BankingFixtures.h"
#include "../DocumentFixtures.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using namespace lumiro::banking::ui;
using lumiro::test::answering;

namespace {

class AuthorisationWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The clerk gets rights on "Pagador" and "Condominio", which the windows check before
        // opening.
        test::clerkWithRights(db(), session(), {"Pagador", "Condominio"});
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Lua"));
        // Both condominiums share the creditor id 123456, which feeds the check digits and the
        // normalised numbers below.
        db().exec(QStringLiteral("UPDATE TCondominio SET IDCredor = ?"), {QStringLiteral("123456")});
        ana = test::addPayer(db(), QStringLiteral("Ana"), QStringLiteral("003300000000000000011"), QStringLiteral("3"));
        rui = test::addPayer(db(), QStringLiteral("Rui"), QStringLiteral("003500000000000000022"), QStringLiteral("3"));
        eva = test::addPayer(db(), QStringLiteral("Eva"), QStringLiteral("999900000000000000033"), QStringLiteral("3"));
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("A"), .proprietario = ana,
                                                       .inquilino = db::Value()});
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("B"), .proprietario = rui,
                                                       .inquilino = db::Value()});
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("C"), .proprietario = eva,
                                                       .inquilino = db::Value()});
        test::addFraction(db(), QStringLiteral("C2"), {.codigo = QStringLiteral("A"), .proprietario = rui,
                                                       .inquilino = ana});
        // With 41 stored, the creation window numbers its rows from 42.
        SetupRow::write(db(), {{QStringLiteral("NumeroUltimaAutorizacao"), 41}});
        // Registration lets registry_.openModal find ADCsPagador and CriacaoADCs.
        registerWindows(registry_);
    }
    // The request carries the session pointer and the window-specific arguments as std::any.
    lumiro::ui::WindowRequest request(std::any arguments)
    {
        lumiro::ui::WindowRequest r;
        r.session = &session();
        r.arguments = std::move(arguments);
        return r;
    }

    std::int64_t ana = 0, rui = 0, eva = 0;
    lumiro::ui::WindowRegistry registry_;
};

} // namespace

LUMIRO_BOTH_ENGINES(AuthorisationWindowsTest);

TEST_P(AuthorisationWindowsTest, APayersAuthorisationIsEnteredWithItsCheckDigits)
{
    // carrega loads the payer's data and must succeed before the window is used.
    PayerAuthorisationsWindow w(session(), ana, QStringLiteral("Ana"));
    ASSERT_TRUE(w.carrega());
    w.show();
    // No authorisation yet: new entry, the first condominium, waiting to be sent.
    EXPECT_TRUE(w.novaEntrada());
    auto* list = test::child<QListWidget>(&w, "ListCondominios");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 2); // Ana owns in C1 and rents in C2
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(test::child<QRadioButton>(&w, "optEstado1")->isChecked());

    auto* numero = test::child<QLineEdit>(&w, "TextNumeroADC");
    auto* digitos = test::child<QLineEdit>(&w, "TextCheckDigits");
    auto* gerar = test::child<QPushButton>(&w, "btnCheckDigits");
    // The letter is dropped as it is typed, leaving eight digits, and the generate button stays
    // disabled until the number has nine.
    QTest::keyClicks(numero, QStringLiteral("1234a5678"));
    EXPECT_EQ(numero->text(), QStringLiteral("12345678"));
    EXPECT_FALSE(gerar->isEnabled());
    // One message gathers both problems: the incomplete number and the missing check digits.
    QStringList seen = answering(1, [&] { test::child<QPushButton>(&w, "btnGravar")->click(); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(texto(txt::ONDaAutorizacaoDeDebito))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(texto(txt::ENecessarioGerarOsDigitosDe))) << seen[0].toStdString();

    // The ninth digit enables the generate button.
    QTest::keyClicks(numero, QStringLiteral("9"));
    EXPECT_TRUE(gerar->isEnabled());
    gerar->click();
    // The digits come from the creditor id 123456 and the number 123456789.
    EXPECT_EQ(digitos->text(), adc::digitosControlo(123456, 123456789));
    seen = answering(1, [&] { test::child<QPushButton>(&w, "btnGravar")->click(); });
    // The confirmation joins the number and its check digits with no space between them.
    EXPECT_EQ(seen, QStringList{texto(txt::FoiCriadaAADCN) + QStringLiteral(" 123456789") + digitos->text()});
    // Once saved, the window leaves new entry, hides the condominium list and shows the
    // authorisation in the tree.
    EXPECT_FALSE(w.novaEntrada());
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(test::child<QTreeWidget>(&w, "lvADCs")->topLevelItemCount(), 1);
    // One authorisation: no navigation.
    EXPECT_TRUE(test::child<QToolBar>(&w, "tbNavegacao")->isHidden());

    // A second one, in C2; the check digits changed by hand are refused.
    test::child<QPushButton>(&w, "btnGravar")->click();
    // The preceding click, made outside new entry, starts another entry, and row 1 selects C2.
    list->setCurrentRow(1);
    numero->setText(QStringLiteral("000000007"));
    gerar->click();
    const QString good = digitos->text();
    // Whichever digits were generated, a different two-digit value is typed, so the stored pair
    // never matches.
    digitos->setText(good == QStringLiteral("02") ? QStringLiteral("03") : QStringLiteral("02"));
    seen = answering(1, [&] { test::child<QPushButton>(&w, "btnGravar")->click(); });
    EXPECT_TRUE(seen.value(0).contains(texto(txt::OsDigitosDeControloParaEsta)));
    digitos->setText(good);
    answering(1, [&] { test::child<QPushButton>(&w, "btnGravar")->click(); });
    EXPECT_FALSE(test::child<QToolBar>(&w, "tbNavegacao")->isHidden());
    // With two authorisations the toolbar appears. indice 1 has Anterior disabled and Seguinte
    // enabled, and Seguinte shows the C2 number.
    EXPECT_EQ(w.indice(), 1);
    EXPECT_FALSE(w.navigation(PayerAuthorisationsWindow::Anterior)->isEnabled());
    EXPECT_TRUE(w.navigation(PayerAuthorisationsWindow::Seguinte)->isEnabled());
    w.navigation(PayerAuthorisationsWindow::Seguinte)->trigger();
    EXPECT_EQ(numero->text(), QStringLiteral("000000007"));

    // Change the state of the second, then delete it.
    test::child<QRadioButton>(&w, "optEstado0")->click();
    // btnAlterarCancelar stores the state chosen with optEstado0 on the authorisation shown.
    seen = answering(1, [&] { test::child<QPushButton>(&w, "btnAlterarCancelar")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::ADCAlterada)});
    w.navigation(PayerAuthorisationsWindow::Ultimo)->trigger();
    // Deleting shows two messages; the second names the number with its digits and confirms the
    // deletion.
    seen = answering(2, [&] { test::child<QPushButton>(&w, "btnEliminar")->click(); });
    EXPECT_EQ(seen.value(1), texto(txt::AADCN) + QStringLiteral(" 000000007") + good + QLatin1Char(' ') +
                                 texto(txt::FoiEliminada));
    // Only the first authorisation is left for Ana.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TAdcsPagadores WHERE IdEntidade = ?"), {ana}), 1);
}

TEST_P(AuthorisationWindowsTest, WithoutACondominiumToAuthoriseTheWindowDoesNotOpen)
{
    // Zé has no fraction in any condominium, so there is nothing to authorise and the window
    // refuses to open.
    const std::int64_t none = test::addPayer(db(), QStringLiteral("Zé"), QStringLiteral("0033"), QStringLiteral("3"));
    QStringList seen = answering(1, [&] {
        registry_.openModal(banking::ui::windows::ADCsPagador, request(lumiro::windows::AdcsPagador{none, QStringLiteral("Zé")}));
    });
    EXPECT_EQ(seen, QStringList{texto(txt::OCondominioAQueSeEncontra) + QLatin1Char(' ') +
                                texto(txt::EstaHabilitadoAFazerCobrancasPelo)});
    // Without the alter right on "Pagador" it does not open either.
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Pagador"), 1, 0, 0, 0);
    // With the second rights flag cleared on "Pagador", opening for Ana is refused for lack of
    // permission.
    seen = answering(1, [&] {
        registry_.openModal(banking::ui::windows::ADCsPagador, request(lumiro::windows::AdcsPagador{ana, QString()}));
    });
    EXPECT_EQ(seen, QStringList{texto(txt::OUtilizadorNaoTemPermissaoPara_11555)});
    // The creation refuses a creditor identification that is not digits.
    seen = answering(1, [&] {
        // CriacaoADCs is opened for C1 with an empty creditor identification, which is refused.
        registry_.openModal(banking::ui::windows::CriacaoADCs,
                            request(lumiro::windows::CriacaoAdcs{QStringLiteral("C1"), QString()}));
    });
    EXPECT_EQ(seen, QStringList{texto(txt::AIdentificacaoDoCondominioComoCredor)});
}

TEST_P(AuthorisationWindowsTest, TheCondominiumsAuthorisationsAreCreatedOnce)
{
    // The window is given C1 and creditor id 123456 directly.
    AuthorisationCreationWindow w(session(), QStringLiteral("C1"), QStringLiteral("123456"));
    ASSERT_TRUE(w.carrega());
    w.show();
    QTreeWidget* list = w.list();
    // One row per owned fraction in C1, all ticked at first.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked);
        numbers << list->topLevelItem(i)->text(4);
    }
    // Numbers continue from the stored 41 and are padded to nine digits.
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("000000042"), QStringLiteral("000000043"), QStringLiteral("000000044")}));

    // Unticking greys the row; ticking it again restores the bank's count.
    const std::vector<int> before = w.contadores();
    list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    // An unticked row is drawn in grey 192,192,192.
    EXPECT_EQ(list->topLevelItem(2)->foreground(1).color(), QColor(192, 192, 192));
    list->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w.contadores(), before);

    // The row editor: 7 becomes 000000007 with its normalised number.
    test::whenModal<PayerDataDialog>([](PayerDataDialog* d) {
        // The handler runs when editaLinha opens the dialog. It replaces the number with 7, shows
        // a blank entry being refused, and types 7 again before leaving.
        auto* box = test::child<QLineEdit>(d, "txtAutorizacao");
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("7"));
        // Blank is refused and the number restored.
        box->clear();
        QTest::keyClicks(box, QStringLiteral(" "));
        // validaNumero rejects a number of only spaces and restores the previous one.
        const QStringList seen = answering(1, [&] { d->validaNumero(); });
        EXPECT_EQ(seen, QStringList{texto(txt::ONumeroDaAutorizacaoAtribuidoA)});
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("7"));
        test::child<QPushButton>(d, "btnExit")->click();
    });
    // Row 1's number is padded to 000000007, and column 5 gets the value adc::normalizado gives
    // for it and creditor 123456.
    w.editaLinha(1);
    EXPECT_EQ(list->topLevelItem(1)->text(4), QStringLiteral("000000007"));
    // The normalised number depends on both the authorisation number and the creditor id.
    EXPECT_EQ(list->topLevelItem(1)->text(5), adc::normalizado(QStringLiteral("000000007"), 123456));

    // btnModeloADC writes every ticked row and reports a single message.
    const QStringList seen = answering(1, [&] { test::child<QPushButton>(&w, "btnModeloADC")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::AutorizacoesCriadas)});
    // After writing, the window locks.
    EXPECT_TRUE(w.bloqueada());
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TAdcsPagadores WHERE CodCondominio = ? "
                                                 "AND EstadoADC = ?"),
                            {QStringLiteral("C1"), QStringLiteral("2")}),
              3);
    // The stored counter ends at 44 even though row 1 was renumbered to 7 by hand.
    EXPECT_EQ(SetupRow::read(db()).numeroUltimaAutorizacao(), 44);
    // Locked: a second writing and the editor do nothing.
    EXPECT_EQ(answering(0, [&] { test::child<QPushButton>(&w, "btnModeloADC")->click(); }).size(), 0);
    // Locked rows can no longer be ticked, and the window still gives a per-bank summary.
    EXPECT_FALSE(list->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(w.resumoBancos().isEmpty());
}

TEST_P(AuthorisationWindowsTest, ThePayerRecordsAdcButtonOpensThePayersAuthorisations)
{
    // The record is opened in Alter mode for Ana, whose number and payment method make the button
    // available.
    entities::ui::PayerWindow record(session(), &registry_, records::Mode::Alter, {QString::number(ana)},
                                     QString::number(ana));
    record.show();
    QPushButton* button = record.authorisationsButton();
    ASSERT_TRUE(button->isVisible()); // a NIB and payment by direct debit
    ASSERT_TRUE(button->isEnabled());
    QString shown;
    int condominiums = -1;
    // The handler runs when the button opens the authorisations window modally. It records the
    // payer label and condominium count, then rejects the window so click returns.
    test::whenModal<PayerAuthorisationsWindow>([&](PayerAuthorisationsWindow* w) {
        shown = test::child<QLabel>(w, "LabelPagador")->text();
        condominiums = test::child<QListWidget>(w, "ListCondominios")->count();
        w->reject();
    });
    // The window receives Ana's name and lists her two condominiums.
    button->click();
    EXPECT_EQ(shown, QStringLiteral("Ana"));
    EXPECT_EQ(condominiums, 2); // Ana owns in C1 and rents in C2
}
