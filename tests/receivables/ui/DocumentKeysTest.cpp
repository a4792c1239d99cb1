// The receiving window and the receipt, credit and notice records driven by
// the keyboard alone, as a clerk types: where Enter, Tab, Backspace and "."
// lead, what each refusal says and which box keeps the focus.
#include "ReceivingWindowFixture.h"
#include "support/KeyDriving.h"

#include "receivables/NoticeLedger.h"
#include "receivables/ReceiptSave.h"
#include "receivables/ui/CreditRecordWindow.h"
#include "receivables/ui/NoticeRecordWindow.h"
#include "receivables/ui/ReceiptRecordWindow.h"

#include <functional>
#include <utility>
#include <vector>

using namespace lumiro;
using lumiro::test::eur;

namespace {

class DocumentKeysTest : public test::receiving::ReceivingWindowTest {
protected:
    void seed() override
    {
        ReceivingWindowTest::seed();
        for (const char* key : {"Recibo", "Credito", "Aviso"})
            test::setRights(db(), QStringLiteral("U1"), QString::fromLatin1(key), 1, 1, 1, 1);
        test::budget2024(db(), QStringLiteral("A"));
        test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
            .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
            .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
            .set(QStringLiteral("Descricao"), QStringLiteral("Quotas 2024"))
            .insert(db(), QStringLiteral("CodProcessamento"));
        // No irregularities window over the receiving window: the keys stay in
        // it. Fraction A/1 has minutes to sign, shown where a case turns the
        // alert on.
        SetupRow::write(db(), {{QStringLiteral("AlertaSeguro"), false},
                               {QStringLiteral("AlertaContencioso"), false},
                               {QStringLiteral("AlertaActas"), false}});
        db().exec(QStringLiteral("UPDATE TFraccao SET NActas = 2 WHERE CodCondominio = 'A'"));
        // A receipt of Rita's, paid by transfer.
        const std::int64_t a = notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "10,00");
        receivables::PedidoRecibo p;
        p.condominio = QStringLiteral("A");
        p.fraccao = QStringLiteral("   1");
        p.codPagador = rita;
        p.nomePagador = QStringLiteral("Rita Faria-Lopes");
        p.data = QDate(2024, 4, 1);
        p.pagamento.forma = banking::forma::Numerario;
        p.avisos = {{a, QStringLiteral("A"), eur("10,00")}};
        const receivables::ResultadoRecibo r = receivables::ReceiptSave::grava(session(), p);
        EXPECT_FALSE(r.recusa);
        recibo = r.recibos.empty() ? 0 : r.recibos.front().codRecibo;
    }
    void TearDown() override
    {
        open_.reset();
        ReceivingWindowTest::TearDown();
    }
    // The window a case names, shown and active; " alertas": with the
    // irregularities shown.
    QWidget* window(const QString& name)
    {
        SetupRow::write(db(), {{QStringLiteral("AlertaActas"), name.endsWith(QLatin1String(" alertas"))}});
        if (name == QLatin1String("frmRecebimentos 1"))
            return open("RecebimentosFraccao");
        if (name.startsWith(QLatin1String("frmRecebimentos 2")))
            return open("RecebimentoCondomino");
        if (name == QLatin1String("FrmRecibo"))
            open_ = std::make_unique<receivables::ui::ReceiptRecordWindow>(session(), &registry_, records::Mode::Alter,
                                                                          recibo);
        else if (name == QLatin1String("frmCredito"))
            open_ = std::make_unique<receivables::ui::CreditRecordWindow>(session(), &registry_, records::Mode::Insert,
                                                                         QStringLiteral("A"), 0);
        else if (name == QLatin1String("frmAviso"))
            open_ = std::make_unique<receivables::ui::NoticeRecordWindow>(
                session(), &registry_, records::Mode::Insert, windows::Aviso{QStringLiteral("A"), 0});
        if (!open_)
            return nullptr;
        EXPECT_TRUE(test::activate(open_.get()));
        return open_.get();
    }

    std::int64_t recibo = 0;
    std::unique_ptr<QWidget> open_;
};

struct KeyCase {
    const char* window;
    std::vector<std::pair<const char*, const char*>> steps; // a box, then the keys pressed from it
    const char* focused;                                    // the box that has the focus afterwards
    std::vector<const char*> messages;                       // every message shown, in order
    const char* readBox = nullptr;                           // a box whose text is then
    const char* read = nullptr;
    const char* beside = nullptr;                            // a window then shown beside it
};

TEST_P(DocumentKeysTest, EachKeyLeadsWhereTheWindowSaysAndARefusedBoxKeepsTheFocus)
{
    const KeyCase cases[] = {
        // Receiving per fraction: Enter walks condominium, fraction, payer;
        // Backspace takes a whole fraction away.
        {"frmRecebimentos 1", {{"cmbOpcao1", "A\n1\n"}}, "cmbEntidade", {}, "cmbOpcao2", "1 - R/C Esq"},
        {"frmRecebimentos 1", {{"cmbOpcao1", "A\n1\n"}, {"cmbOpcao2", "\b"}}, "cmbOpcao2", {}, "cmbOpcao2", ""},
        {"frmRecebimentos 1", {{"cmbOpcao1", "A\n9\n"}}, "cmbOpcao2", {"Registo inexistente!"}, "cmbOpcao2", ""},
        // Per payer: Enter goes from the payer to the condominium, past the
        // list button; an empty payer is refused where it is.
        {"frmRecebimentos 2", {{"cmbOpcao1", "Rita Faria-Lopes\n"}}, "cmbOpcao2", {}},
        {"frmRecebimentos 2", {{"cmbOpcao1", "\n"}}, "cmbOpcao1", {"Condómino é de preenchimento obrigatório."}},
        {"frmRecebimentos 2", {{"cmbOpcao1", "Rita Faria-Lopes\nA\t"}, {"cmbOpcao2", "\b"}}, "cmbOpcao2", {},
         "cmbOpcao2", ""},
        // With irregularities to show they are shown beside, and the keys go
        // on in the condominium.
        {"frmRecebimentos 2 alertas", {{"cmbOpcao1", "Rita Faria-Lopes\nA\t"}}, "Quadro", {}, "cmbOpcao2", "A - Jardins",
         "frmRecibContenc"},
        // The receipt: its date is read as it is left; Enter goes on to the
        // payment form.
        {"FrmRecibo", {{"txtDtEmissao", "31022024\t"}}, "txtDtEmissao", {"Data inválida!"}},
        {"FrmRecibo", {{"txtDtEmissao", "15042024\n"}}, "cmbFormaPag", {}},
        // The credit: date, value and payment form in turn; Backspace or "."
        // takes the payment form away.
        {"frmCredito", {{"mkbData", "15062024\n20\n"}}, "cmbFormaPag", {}, "txtValor", "20"},
        {"frmCredito", {{"cmbFormaPag", "C"}}, "cmbFormaPag", {}, "cmbFormaPag", "Cheque"},
        {"frmCredito", {{"cmbFormaPag", "C\b"}}, "cmbFormaPag", {}, "cmbFormaPag", ""},
        {"frmCredito", {{"cmbFormaPag", "T."}}, "cmbFormaPag", {}, "cmbFormaPag", ""},
        // The notice: either date box left without a date keeps the focus,
        // even untouched; a good date goes on.
        {"frmAviso", {{"mkbDtEmissao", "\t"}}, "mkbDtEmissao", {"Data do documento inválida!"}},
        {"frmAviso", {{"mkbDtEmissao", "01032024\n3102\t"}}, "MkbDtVenc", {"Data do documento inválida!"}},
        {"frmAviso", {{"mkbDtEmissao", "01032024\n10032024\n"}}, "cmbProcessamento", {}},
        // A name box completes what is typed: one Enter takes the
        // completion, checks it and moves on.
        {"frmCredito", {{"cmbFraccao", "1\n"}}, "cmbPagador", {}, "cmbFraccao", "1 - R/C Esq"},
        {"frmCredito", {{"cmbFraccao", "1\n"}, {"cmbPagador", "ri\n"}}, "mkbData", {}, "cmbPagador",
         "Rita Faria-Lopes"},
        {"frmAviso", {{"cmbFraccao", "1\n"}}, "cmbPagador", {}, "cmbFraccao", "1 - R/C Esq"},
        {"frmAviso", {{"cmbFraccao", "1\n"}, {"cmbPagador", "Ri\n"}}, "mkbDtEmissao", {}, "cmbPagador",
         "Rita Faria-Lopes - Proprietário"},
        {"frmAviso", {{"mkbDtEmissao", "01032024\n10032024\n"}, {"cmbProcessamento", "qu\n"}}, "txtDescricao", {},
         "cmbProcessamento", "Quotas 2024"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.steps.front().first + " " + c.steps.back().second);
        QWidget* w = window(QString::fromLatin1(c.window));
        ASSERT_TRUE(w);
        QStringList seen;
        for (const auto& [box, keys] : c.steps)
            seen += test::pressKeys(test::child<QWidget>(w, box), QString::fromLatin1(keys));
        QStringList expected;
        for (const char* m : c.messages)
            expected << QString::fromUtf8(m);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(test::focusedName(w), QString::fromLatin1(c.focused));
        if (c.readBox) {
            QWidget* read = test::child<QWidget>(w, c.readBox);
            const QString text = qobject_cast<QComboBox*>(read) ? static_cast<QComboBox*>(read)->currentText()
                                                                : static_cast<QLineEdit*>(read)->text();
            EXPECT_EQ(text, QString::fromUtf8(c.read));
        }
        if (c.beside) {
            QWidget* beside = registry_.openInstance(QString::fromLatin1(c.beside));
            EXPECT_TRUE(beside && beside->isVisible());
        }
        // Closed without a question before the next case.
        test::prompter().disarm();
        open_.reset();
        for (const char* name : {"frmRecibContenc", "frmRecebimentos"})
            if (QWidget* open = registry_.openInstance(QString::fromLatin1(name)))
                open->close();
        test::settle();
    }
}

LUMIRO_BOTH_ENGINES(DocumentKeysTest);

} // namespace
