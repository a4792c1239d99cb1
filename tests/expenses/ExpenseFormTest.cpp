// The expense record's rules without a screen: a stored document as the
// window shows it, the payment form's effect, the date checks, the cheque
// reader's line and the lists offered for a condominium.
#include "expenses/ExpenseForm.h"

#include "ExpenseFixtures.h"

#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/db/RowWrite.h"
#include "receivables/ChequeLine.h"
#include "support/TestDatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

// Seeds two condominiums, each linked to its own principal account, and a general-use account
// linked to neither. It also adds user XX named Ana, one third party and one heading, whose keys
// the tests read from the members.
class ExpenseFormTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Lua"));
        test::addUser(db(), QStringLiteral("XX"), QStringLiteral("Ana"), 3);
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Águas do Vale"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Água"));
        propria_ = account("Banco A1", "1", 1);
        // Linked to no condominium; the first test expects its type alone to spare it the warning.
        geral_ = account("Banco Geral", "9", banking::kTipoContaUsoGeral);
        alheia_ = account("Banco B2", "2", 1);
        link("A1", propria_, true);
        link("B2", alheia_, true);
    }

    // Returns the new CodConta of the qualified table contas.TConta; the fixture keeps these keys
    // to compare against the chosen account.
    std::int64_t account(const char* banco, const char* conta, int tipo)
    {
        return db::insertRow(db(), QStringLiteral("contas.TConta"),
                             {{QStringLiteral("Banco"), QString::fromUtf8(banco)},
                              {QStringLiteral("Conta"), QString::fromUtf8(conta)},
                              {QStringLiteral("CodTipoConta"), tipo}},
                             QStringLiteral("CodConta"));
    }
    // principal marks the account the form reports as the condominium's principal; each
    // condominium here gets exactly one.
    void link(const char* cond, std::int64_t conta, bool principal)
    {
        db::insertRow(db(), QStringLiteral("TContaCondom"),
                      {{QStringLiteral("CodCondominio"), QString::fromLatin1(cond)}, {QStringLiteral("CodConta"), conta},
                       {QStringLiteral("ContaPrincipal"), principal}});
    }
    // A paid document of A1 into `conta`.
    std::int64_t paid(bool receita, std::int64_t conta)
    {
        // Number 7, 1250 cents, dated 2024-03-01 and paid 2024-03-05, filled positionally; the due
        // date, document number and IRS keep their defaults.
        test::ExpenseRow row{QStringLiteral("A1"), receita, 7, fornecedor_, rubrica_, QDate(2024, 3, 1), Money::fromCents(1250),
                             QDate(2024, 3, 5)};
        const std::int64_t cod = row.insert(db());
        // ExpenseRow has no account or payment-form fields, so these are written by a later
        // UPDATE; FormPagam 'T' is read back as banking::forma::Transferencia.
        db().exec(QStringLiteral("UPDATE TDespesa SET CodContaBancaria = ?, FormPagam = 'T' WHERE CodDespesa = ?"),
                  {conta, cod});
        return cod;
    }

    std::int64_t fornecedor_ = 0, rubrica_ = 0, propria_ = 0, geral_ = 0, alheia_ = 0;
};
// Instantiates this fixture's TEST_P cases with their parameters; gtest runs no TEST_P without an
// instantiation.
LUMIRO_BOTH_ENGINES(ExpenseFormTest);

} // namespace

// Each case stores a fresh paid document of A1, so the loop adds four rows. Only an account of
// another condominium draws a warning, and its text id depends on receita. The chosen account is
// kept either way.
TEST_P(ExpenseFormTest, AnAccountOutsideTheCondominiumIsWarnedOfAndKeptChosen)
{
    struct Case {
        const char* what;
        bool receita;
        std::int64_t conta;
        int aviso;
    } const cases[] = {
        {"its own account", false, propria_, 0},
        {"a general-use account", false, geral_, 0},
        {"another condominium's, expense", false, alheia_, txt::AtencaoEstaDespesaFoiLancadaNuma},
        {"another condominium's, revenue", true, alheia_, txt::AtencaoEstaReceitaFoiLancadaNuma},
    };
    for (const Case& c : cases) {
        const std::int64_t conta = c.conta;
        // The result is dereferenced directly, which holds only while the document's heading still
        // exists, as the next test shows.
        const DocumentoMostrado m = *mostraDados(db(), paid(c.receita, conta));
        EXPECT_EQ(m.avisoConta, c.aviso) << c.what;
        ASSERT_TRUE(m.conta) << c.what;
        // m.conta is an index into m.contas.contas; the entry's key is the account code written by
        // paid.
        EXPECT_EQ(m.contas.contas.at(*m.conta).key, conta) << c.what;
        // The condominium's principal account stays where it was.
        ASSERT_TRUE(m.contas.principal) << c.what;
        // The principal index points into the same list and stays on A1's own account, even when
        // the document's account is another condominium's.
        EXPECT_EQ(m.contas.contas.at(*m.contas.principal).key, propria_) << c.what;
    }
}

// 1250 cents shows as "12,5", without the trailing zero the list shows. The register line takes
// the user's name from CriadoPor XX and the date and time from CriadoEm.
TEST_P(ExpenseFormTest, AStoredDocumentShowsItsValuesAndWhoWroteIt)
{
    const std::int64_t proc = test::RowBuilder(QStringLiteral("TProcessamento"))
                                  .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
                                  .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                                  .set(QStringLiteral("TipoProc"), QStringLiteral("E"))
                                  .set(QStringLiteral("Descricao"), QStringLiteral("Obras"))
                                  .insert(db(), QStringLiteral("CodProcessamento"));
    const std::int64_t cod = paid(false, propria_);
    db().exec(QStringLiteral("UPDATE TDespesa SET CodProc = ?, CriadoPor = 'XX', CriadoEm = ? WHERE CodDespesa = ?"),
              {proc, QDateTime(QDate(2024, 3, 1), QTime(10, 5)), cod});
    const DocumentoMostrado m = *mostraDados(db(), cod);
    EXPECT_EQ(m.condominio, QStringLiteral("A1 - Sol"));
    EXPECT_EQ(m.fornecedor, QStringLiteral("Águas do Vale"));
    EXPECT_EQ(m.rubrica, QStringLiteral("Água"));
    EXPECT_EQ(m.valor, QStringLiteral("12,5"));
    EXPECT_EQ(m.formaPagamento, banking::forma::Transferencia);
    ASSERT_TRUE(m.processamento);
    // processamento indexes into processamentos, the choices offered for the document's
    // condominium and exercise.
    EXPECT_EQ(m.processamentos.at(*m.processamento).nome, QStringLiteral("Obras"));
    EXPECT_EQ(m.registo, QStringLiteral("Registo em 01-03-2024 10:05 por Ana."));

    // A processing deleted since: none chosen. A heading deleted: not shown.
    db().exec(QStringLiteral("DELETE FROM TProcessamento"));
    EXPECT_FALSE(mostraDados(db(), cod)->processamento);
    db().exec(QStringLiteral("DELETE FROM TRubrica"));
    EXPECT_FALSE(mostraDados(db(), cod));
}

TEST_P(ExpenseFormTest, APostingFormEnablesTheAccountAndChoosesThePrincipalOne)
{
    // Transfers post by themselves on the payment side only.
    SetupRow::write(db(), {{QStringLiteral("dt"), true}, {QStringLiteral("RT"), false}, {QStringLiteral("DC"), false}});
    // The flags are read back through SetupRow::read, so formaEscolhida sees them as stored rather
    // than as passed in.
    const SetupRow setup = SetupRow::read(db());
    // No form enables nothing. A transfer enables the account only for an expense. A cheque prints
    // only for an expense. Every form given here enables the number.
    struct Case {
        bool receita;
        std::optional<int> forma;
        bool cheque, conta, numero;
    } const cases[] = {
        {false, std::nullopt, false, false, false},
        {false, banking::forma::Transferencia, false, true, true},
        {true, banking::forma::Transferencia, false, false, true},
        {false, banking::forma::Cheque, true, false, true},
        {true, banking::forma::Cheque, false, false, true},
    };
    for (const Case& c : cases) {
        const EfeitoFormaPagamento e = formaEscolhida(setup, c.receita, c.forma);
        EXPECT_EQ(e.imprimeCheque, c.cheque) << c.receita << c.forma.value_or(-1);
        EXPECT_EQ(e.contaActiva, c.conta) << c.receita << c.forma.value_or(-1);
        // The principal account is chosen exactly when the account is enabled, in every case.
        EXPECT_EQ(e.escolhePrincipal, c.conta) << c.receita << c.forma.value_or(-1);
        EXPECT_EQ(e.numeroActivo, c.numero) << c.receita << c.forma.value_or(-1);
    }
}

// Six processings, of which the 2023 one is left out by its exercise. The expected kinds run O, E,
// E, F, J, so kinds follow a fixed rank, not the alphabet. Within kind E, Elevador precedes
// Telhado by description.
TEST_P(ExpenseFormTest, ProcessingsGoByKindThenDescription)
{
    for (auto [tipo, descricao, exercicio] : {std::tuple{"F", "Fundo", "2024"}, std::tuple{"E", "Telhado", "2024"},
                                              std::tuple{"O", "Orçamento", "2024"}, std::tuple{"E", "Elevador", "2024"},
                                              std::tuple{"J", "Juros", "2024"}, std::tuple{"O", "Antigo", "2023"}})
        test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
            .set(QStringLiteral("Exercicio"), QString::fromLatin1(exercicio))
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("Descricao"), QString::fromUtf8(descricao))
            .insert(db(), QStringLiteral("CodProcessamento"));
    QStringList nomes;
    for (const Escolha& e : processamentos(db(), QStringLiteral("A1"), QStringLiteral("2024")))
        nomes << e.nome;
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Orçamento"), QStringLiteral("Elevador"), QStringLiteral("Telhado"),
                                  QStringLiteral("Fundo"), QStringLiteral("Juros")}));
}

// Both checks take the document date first and the due date second. A due date one day earlier
// fails each with its own text id. Equal or later dates pass, and a null due date passes both.
TEST(ExpenseFormRules, TheDueDateNeverComesBeforeTheDocumentsDate)
{
    const QDate doc(2024, 6, 20);
    struct Case {
        QDate vencimento;
        int deixandoVencimento, deixandoDocumento;
    } const cases[] = {
        {QDate(2024, 6, 19), txt::DataInvalidaInferiorADataDo, txt::DataInvalidaSuperiorADataDe_10660},
        {QDate(2024, 6, 20), 0, 0},
        {QDate(2024, 7, 1), 0, 0},
        {QDate(), 0, 0}, // no due date
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verificaVencimento(doc, c.vencimento), c.deixandoVencimento) << c.vencimento.toString().toStdString();
        EXPECT_EQ(verificaDataDocumento(doc, c.vencimento), c.deixandoDocumento) << c.vencimento.toString().toStdString();
    }
}

TEST(ExpenseFormRules, AChequeLineBecomesItsChequeNumber)
{
    // A full reader line parses into three fields, and numeroCheque reduces the line to the third.
    const QString line = QStringLiteral("00180000<040211355012+00000987123>000+");
    EXPECT_EQ(receivables::parseChequeLine(line),
              (receivables::ChequeLine{QStringLiteral("0018"), QStringLiteral("40211355012"), QStringLiteral("0000987123")}));
    QString letter = line;
    // Index 12 falls inside the second field, so the line no longer parses; the text then passes
    // through as typed, with no refusal.
    letter[12] = QLatin1Char('A');
    struct Case {
        QString typed;
        QString texto;
        int recusa;
    } const cases[] = {
        {line, QStringLiteral("0000987123"), 0},
        {line.left(37), line.left(37), 0},            // still being typed
        {letter, letter, 0},                          // a letter in the account: no line
        {QStringLiteral("123456"), QStringLiteral("123456"), 0},
        {QStringLiteral("0018000?<04"), QString(), txt::PasseOChequePeloLeitorNovamente},
    };
    // Plain digits pass unchanged. A '?' in a partial line gives an empty text and the refusal id
    // asking to pass the cheque through the reader again.
    for (const Case& c : cases) {
        const NumeroCheque n = numeroCheque(c.typed);
        EXPECT_EQ(n.texto, c.texto) << c.typed.toStdString();
        EXPECT_EQ(n.recusa, c.recusa) << c.typed.toStdString();
    }
}
