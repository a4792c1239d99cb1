/*
 * Gives each receiving-window test a seeded database and the shell that opens the window. The
 * database holds user U1 with receiving rights, condominiums A, B and C, the payers Rita, Hugo and
 * Rui, fraction A/1 and a 5,00 notice on Rui. seed fills the data and registers the reports and
 * windows. open then builds the main window once and runs a menu command. The small static helpers
 * drive combo boxes and line edits the way a user would. TearDown undoes the scripted answers and
 * the shell before the next test.
 */
#pragma once

// The receiving window as the menu opens it, over a small firm: condominium
// A active, B closed, C in preparation; fraction A/1 owned by Rita
// Faria-Lopes (pays by transfer) and rented by Hugo Sá (cash), and a former
// payer, Rui, still owing 5,00 on it.
#include "receivables/ReceiptReports.h"
#include "receivables/ui/ReceivablesWindows.h"
#include "receivables/ui/ReceivingGrids.h"
#include "receivables/ui/ReceivingWindow.h"

#include "banking/FormaPagamento.h"
#include "banking/ui/BankBoxes.h"
#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "entities/ui/EntityWindows.h"
#include "entities/ui/PayerWindows.h"
#include "processing/NoticeReport.h"
#include "processing/ui/ProcessingWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include "../ReceivablesFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>


namespace lumiro::test::receiving {

using lumiro::test::eur;
using lumiro::test::typeAndEnter;

// Returns the texts in list order, or an empty list for an empty combo, so tests can compare what
// a list offers as one value.
inline QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

class ReceivingWindowTest : public test::EngineTest {
protected:
    // Order matters: payers exist before the fraction that names them as owner and tenant.
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        // The session is set to match the U1 row, so the windows check the rights granted just
        // below against this user.
        session().userCode = QStringLiteral("U1");
        session().userName = QStringLiteral("Ana");
        session().userLevel = 3;
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recebimentos"), 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
        test::addCondominium(db(), QStringLiteral("B"), QStringLiteral("Fechado"), QStringLiteral("3"));
        test::addCondominium(db(), QStringLiteral("C"), QStringLiteral("Obra"), QStringLiteral("1"));
        rita = payer(QStringLiteral("Rita Faria-Lopes"), QStringLiteral("2"), QStringLiteral("BPI"), QStringLiteral("123"));
        hugo = payer(QStringLiteral("Hugo Sá"), QStringLiteral("0"));
        rui = payer(QStringLiteral("Rui Antigo"));
        fraction(QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C Esq"), rita, hugo);
        // This notice keeps the default due date 2024-02-10, so A/1 has an open debt from a payer
        // who is no longer on the fraction.
        notice(QStringLiteral("A"), QStringLiteral("   1"), rui, "5,00");
        // Receipts by cheque post nothing by themselves; transfers do.
        SetupRow::write(db(), {{QStringLiteral("RC"), false}, {QStringLiteral("RT"), true}});
        // The receipts, credit notes and notices the windows print.
        receivables::registerReports(reports());
        processing::registerReports(reports());
        receivables::ui::registerWindows(registry_);
        entities::ui::registerWindows(registry_);
        processing::ui::registerWindows(registry_);
    }
    // Scripted message-box answers are cleared before the shell goes, so none is left over to
    // answer a later test's prompt.
    void TearDown() override
    {
        test::prompter().reset();
        main_.reset();
        test::settle();
    }

    std::int64_t payer(const QString& nome, const QString& referencia = QString(), const QString& banco = QString(),
                       const QString& conta = QString())
    {
        return test::receivingPayer(db(), nome, referencia, banco, conta);
    }
    void fraction(const QString& cond, const QString& code, const QString& nome, std::int64_t owner,
                  std::int64_t tenant = 0)
    {
        test::receivingFraction(db(), cond, code, nome, owner, tenant);
    }
    // Value and debit are equal, so each notice made here is wholly unpaid. Every notice is issued
    // 2024-01-01 and only the due date varies, which sets the order the grids list them in.
    std::int64_t notice(const QString& cond, const QString& fraccao, std::int64_t pagador, const char* debito,
                        const QDate& vencimento = QDate(2024, 2, 10))
    {
        return test::addNotice(db(), cond, {.dtEmissao = QDate(2024, 1, 1),
                                            .fraccao = fraccao,
                                            .pagador = pagador,
                                            .dtVencimento = vencimento,
                                            .valor = eur(debito),
                                            .debito = eur(debito)});
    }
    std::int64_t account(const QString& banco, const QString& conta, std::int64_t tipo = 1)
    {
        return test::bankAccount(db(), banco, conta, tipo);
    }
    void link(const QString& cond, std::int64_t conta, bool principal = false)
    {
        test::linkAccount(db(), cond, conta, principal);
    }

    // The receiving window as the menu command opens it.
    receivables::ui::ReceivingWindow* open(const char* command)
    {
        // The main window is built on the first call only; later calls run their command in the
        // same shell.
        if (!main_) {
            main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
            main_->show();
        }
        main_->runCommand(QString::fromLatin1(command));
        // Both receiving commands are looked up by the one form name. A window that did not open
        // records a failed expectation and returns null, so callers follow with ASSERT_TRUE.
        auto* w = qobject_cast<receivables::ui::ReceivingWindow*>(registry_.openInstance(QStringLiteral("frmRecebimentos")));
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(test::activate(w));
        }
        return w;
    }
    static QComboBox* box(QWidget* w, const char* name) { return test::child<QComboBox>(w, name); }
    static QLineEdit* line(QWidget* w, const char* name) { return test::child<QLineEdit>(w, name); }
    // Picks the entry `index` of a list as a user does.
    static void pick(QComboBox* combo, int index)
    {
        // In Qt, setCurrentIndex does not emit activated, which normally comes only from user
        // interaction. It is emitted here so the window runs its handlers for a user's choice.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // A text the keyboard cannot type key by key, then Enter.
    static void enterText(QComboBox* combo, const QString& text)
    {
        // The combo's window is made active and the combo is focused first, so the Return key
        // reaches the combo.
        QApplication::setActiveWindow(combo->window());
        combo->setFocus();
        combo->setEditText(text);
        QTest::keyClick(combo, Qt::Key_Return);
    }
    // Per fraction: condominium and fraction typed.
    static void chooseFraction(receivables::ui::ReceivingWindow* w, const QString& cond, const QString& fraccao)
    {
        // Fractions are typed unpadded ("1") though stored as "   1". settle runs after both
        // entries so the listing they start is done before the caller reads the grids.
        typeAndEnter(box(w, "cmbOpcao1"), cond);
        typeAndEnter(box(w, "cmbOpcao2"), fraccao);
        test::settle();
    }

    // Payer codes stay zero until seed stores the inserted rows' keys.
    std::int64_t rita = 0;
    std::int64_t hugo = 0;
    std::int64_t rui = 0;
    // registry_ is declared before main_, so main_ is destroyed first and never outlives the
    // registry it was built with.
    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<shell::ui::MainWindow> main_;
};


} // namespace lumiro::test::receiving
