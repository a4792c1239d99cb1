// Every writer of the program refuses a user who may only consult, before it
// writes a row: each is called directly, as a second entry point would call
// it, whatever the window that usually stands in front of it checks.
#include "banking/Accounts.h"
#include "banking/AuthorisationCreation.h"
#include "banking/CondominiumAccounts.h"
#include "banking/Ledger.h"
#include "banking/MovementRecord.h"
#include "banking/PayerAuthorisations.h"
#include "banking/PostingGeneration.h"
#include "banking/Reconciliation.h"
#include "banking/Transfer.h"
#include "budgets/BudgetHeadings.h"
#include "budgets/BudgetSave.h"
#include "budgets/FractionSplit.h"
#include "budgets/Insurers.h"
#include "budgets/Launch.h"
#include "budgets/NewBudget.h"
#include "budgets/Policies.h"
#include "budgets/PolicyUpdates.h"
#include "budgets/ReserveFund.h"
#include "budgets/ZoneSplit.h"
#include "condominiums/CondominiumDeletion.h"
#include "condominiums/CondominiumRecord.h"
#include "condominiums/CondominiumState.h"
#include "condominiums/CondominiumTabs.h"
#include "condominiums/FractionRecord.h"
#include "condominiums/ZoneRecord.h"
#include "core/LookupRecord.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Schema.h"
#include "correspondence/Assemblies.h"
#include "correspondence/Attendance.h"
#include "correspondence/LetterTexts.h"
#include "entities/Contacts.h"
#include "entities/Headings.h"
#include "entities/Lookups.h"
#include "entities/Payers.h"
#include "entities/Proxies.h"
#include "entities/ThirdParties.h"
#include "expenses/ExpenseDeletion.h"
#include "expenses/ExpenseRecords.h"
#include "expenses/ExpenseSave.h"
#include "expenses/PaymentRun.h"
#include "maintenance/CompactedCopy.h"
#include "maintenance/CondominiumCopy.h"
#include "maintenance/ConsistencyCheck.h"
#include "maintenance/Repair.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaTask.h"
#include "occurrences/Equipment.h"
#include "occurrences/OccurrenceRecord.h"
#include "occurrences/Types.h"
#include "processing/InsuranceStep.h"
#include "processing/OneOffProcessing.h"
#include "processing/PenaltyNotices.h"
#include "processing/PeriodicRun.h"
#include "processing/ProcessingDeletion.h"
#include "receivables/CreditRecord.h"
#include "receivables/LitigationLift.h"
#include "receivables/NoticeRecord.h"
#include "receivables/ReceiptRecord.h"
#include "receivables/ReceiptSave.h"
#include "shell/CompanyData.h"
#include "shell/PasswordChange.h"
#include "shell/SettingsForm.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace lumiro;

namespace {

// Every row of every table of both files, as text, by table.
std::map<QString, QStringList> contents(db::Database& db)
{
    // Keyed by each table's qualified name, which is the same key that changedTables looks up in
    // both snapshots.
    std::map<QString, QStringList> out;
    // Walks every table the schema lists, so a write to any table shows up, not only to the tables
    // a writer is aimed at.
    for (const db::schema::Table& t : db::schema::tables()) {
        QStringList rows;
        // A plain SELECT * with no ORDER BY. The callback returns true on every row, as the rights
        // loop in seed does.
        db.forEach(QStringLiteral("SELECT * FROM ") + t.qualifiedName(), {}, [&rows](const db::Row& r) {
            QStringList values;
            for (int i = 0; i < r.size(); ++i)
                values << (r.at(i).isNull() ? QStringLiteral("<null>") : r.at(i).toText());
            // Joins the values with the 0x1f control character into one string per row.
            rows << values.join(QChar(0x1f));
            return true;
        });
        // Sorted, so two reads of an unchanged table compare equal in whatever order the engine
        // returns its rows.
        rows.sort();
        out[t.qualifiedName()] = rows;
    }
    return out;
}

// The tables whose rows differ.
QStringList changedTables(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
{
    // Both maps are built from the same schema list, so after.at finds every table of before. An
    // empty result means no row was added, removed or altered anywhere.
    QStringList out;
    for (const auto& [table, rows] : before)
        if (after.at(table) != rows)
            out << table;
    return out;
}

// Returned when a writer went ahead instead of refusing. The comparison with the expected text
// then fails and prints this marker.
const QString kNotRefused = QStringLiteral("<not refused>");

// The warning a writer refused with, as the user reads it.
QString said(Session& s, const records::Refusal& r)
{
    // A Refusal that converts to false means the writer did not refuse.
    if (!r)
        return kNotRefused;
    // A refusal may carry its own message. When it has none, its textId is looked up through the
    // session.
    return r.message.isEmpty() ? s.text(r.textId) : r.message;
}

QString said(Session& s, const records::Result& r)
{
    // Only a Refused outcome is read for its refusal; any other outcome counts as the writer going
    // ahead.
    return r.outcome == records::Result::Outcome::Refused ? said(s, r.refusal) : kNotRefused;
}

// The first message of a writer that reports in texts.
template <typename Messages>
QString first(const Messages& messages)
{
    // Writers that report in a list of texts refuse through their first message, read from its
    // texto field. An empty list counts as going ahead.
    return messages.empty() ? kNotRefused : messages.front().texto;
}

// Fixes the time at 10:00 for forms whose date carries a time.
QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(10, 0));
}

// The periodic run's insurance pass: nothing of its own.
class NoInsurance : public processing::InsuranceStep {};

// What the one-off press tells, in order.
class ToldPrompts : public processing::oneoff::OneOffPrompts {
public:
    // Keeps each told text in order and drops its kind, so the test can read the first thing the
    // one-off press said.
    void tell(const QString& text, MessageKind) override { told << text; }
    // Answers yes to every question, so only a refusal, not a declined question, can stop the
    // press.
    bool ask(const QString&, bool) override { return true; }
    // Printing is ignored; only what is told matters here.
    void print(std::int64_t) override {}
    QStringList told;
};

// Answers yes with the ActTotal setting to every expense question, so nothing but a refusal stops
// the expense writers.
expenses::Resposta sim(const expenses::Questao&)
{
    expenses::Resposta r;
    r.sim = true;
    r.acerto = expenses::AcertoZonas::ActTotal;
    return r;
}

// One condominium with every kind of record a writer changes, and a user who
// may consult every key and do nothing else.
class ConsultOnlyWriters : public test::EngineTest {
protected:
    // Gives every writer below rows that exist to act on, all in condominium C1.
    void seed() override
    {
        db::Database& d = db();
        test::addCondominium(d, QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        // The zone's key, used by the fraction, the notices, the budget line and the zone
        // deletion.
        zona = test::addZone(d, QStringLiteral("C1"), QStringLiteral("Bloco A"));
        pagador = test::addPayer(d, QStringLiteral("Ana Lopes"));
        // The fraction is stored under the space-padded code "   1", and the notice, credit and
        // attendance rows use that code. The notice, credit and fraction-deletion writers are
        // given "1" instead.
        test::addFraction(d, QStringLiteral("C1"),
                          {.codigo = QStringLiteral("   1"),
                           .zona = zona,
                           .permilagem = Money::fromUnits(1000),
                           .nome = QStringLiteral("R/C Esq"),
                           .proprietario = pagador,
                           .dtInicioContenc = QDate(2024, 1, 5)});
        // A budget for 2024 covering the whole year. The budget writers alter or delete 2024 and
        // create 2025.
        orcamento = test::addBudget(
            d, QStringLiteral("C1"),
            {.periodo = QStringLiteral("2024"), .inicio = QDate(2024, 1, 1), .fim = QDate(2024, 12, 31)});
        // A heading marked as an expense, used by the budget, split and expense writers.
        rubrica = test::RowBuilder(QStringLiteral("TRubrica"))
                      .set(QStringLiteral("Nome"), QStringLiteral("Limpeza"))
                      .set(QStringLiteral("DESPESA"), true)
                      .insert(d, QStringLiteral("CodRubrica"));
        // Budgets 1200 for this heading in the zone, which is the same amount the fraction-split
        // writer starts from.
        test::RowBuilder(QStringLiteral("TOrcRubrica"))
            .set(QStringLiteral("CodOrcamento"), orcamento)
            .set(QStringLiteral("CodZona"), zona)
            .set(QStringLiteral("CodRubrica"), rubrica)
            .set(QStringLiteral("Valor"), Money::fromUnits(1200))
            .insert(d);
        // A processing row of type "O" for January 2024 with value 50. The notices point to it,
        // and the one-off writers alter and delete it.
        processamento = test::RowBuilder(QStringLiteral("TProcessamento"))
                            .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                            .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
                            .set(QStringLiteral("Mes"), 1)
                            .set(QStringLiteral("Ano"), 2024)
                            .set(QStringLiteral("Descricao"), QStringLiteral("Janeiro"))
                            .set(QStringLiteral("Valor"), Money::fromUnits(50))
                            .insert(d, QStringLiteral("CodProcessamento"));
        // The notice the receipt pays in part and the notice deletion aims at.
        aviso = notice(1, QDate(2024, 1, 10), QDate(2024, 1, 31));
        // A notice due before it was issued: the consistency check repairs it.
        notice(2, QDate(2024, 2, 10), QDate(2024, 2, 1));
        // A receipt for 10 that pays this notice through the TLinhasRecibo row below.
        recibo = test::addReceipt(d, QStringLiteral("C1"),
                                  {.data = QDate(2024, 1, 20),
                                   .numero = 1,
                                   .pagador = pagador,
                                   .valor = Money::fromUnits(10),
                                   .tipoDoc = QStringLiteral("D")});
        test::RowBuilder(QStringLiteral("TLinhasRecibo"))
            .set(QStringLiteral("CodRecibo"), recibo)
            .set(QStringLiteral("CodDoc"), aviso)
            .set(QStringLiteral("TipoDoc"), QStringLiteral("A"))
            .set(QStringLiteral("Valor"), Money::fromUnits(10))
            .insert(d);
        // Lowers the notice's debit from 50 to 40, matching the 10 the receipt line pays, so the
        // receipt writer is handed the exact 40 still owed.
        d.exec(QStringLiteral("UPDATE TAviso SET Debito = ? WHERE CodAviso = ?"), {Money::fromUnits(40), aviso});
        // A credit of 5 with 5 still to use, on the padded fraction code, which is the target of
        // the credit deletion.
        credito = test::RowBuilder(QStringLiteral("TCredito"))
                      .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                      .set(QStringLiteral("NCredito"), 1)
                      .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
                      .set(QStringLiteral("CodPagador"), pagador)
                      .set(QStringLiteral("Data"), QDate(2024, 1, 20))
                      .set(QStringLiteral("Valor"), Money::fromUnits(5))
                      .set(QStringLiteral("Credito"), Money::fromUnits(5))
                      .insert(d, QStringLiteral("CodCredito"));
        // Two accounts, of which only conta is linked to C1. Linking, account deletion and the
        // transfer's target therefore use outraConta, while unlinking uses conta.
        conta = d.insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) VALUES (?, ?, ?)"),
                         {QStringLiteral("BPI"), QStringLiteral("0001"), 1}, QStringLiteral("CodConta"));
        outraConta = d.insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) VALUES (?, ?, ?)"),
                              {QStringLiteral("CGD"), QStringLiteral("0002"), 1}, QStringLiteral("CodConta"));
        // Starts as not principal. Its key is what the principal-account writer is given.
        ligacao = d.insert(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES (?, ?, ?)"),
                           {QStringLiteral("C1"), conta, false}, QStringLiteral("CodContaCondom"));
        // A movement of 10 on conta, dated 4 March 2024, keyed by nid. It is the target of
        // movement deletion and reconciliation.
        movimento = d.insert(QStringLiteral("INSERT INTO contas.TMovimentos (nidConta, DataMov, Valor, Descricao, Aplicacao) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                             {conta, QDate(2024, 3, 4), Money::fromUnits(10), QStringLiteral("Depósito"), QStringLiteral("MR")},
                             QStringLiteral("nid"));
        // The third party named by the expense row, the expense writers and the payment run.
        fornecedor = test::RowBuilder(QStringLiteral("TFornecedor"))
                         .set(QStringLiteral("Nome"), QStringLiteral("Limpezas Lda"))
                         .insert(d, QStringLiteral("CodFornecedor"));
        // Expense number 1 of 2024 for 80 under the seeded heading, which the expense deletion
        // aims at.
        despesa = test::RowBuilder(QStringLiteral("TDespesa"))
                      .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                      .set(QStringLiteral("NDespesa"), 1)
                      .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                      .set(QStringLiteral("CodRubrica"), rubrica)
                      .set(QStringLiteral("CodFornecedor"), fornecedor)
                      .set(QStringLiteral("DtDesp"), QDate(2024, 2, 1))
                      .set(QStringLiteral("Valor"), Money::fromUnits(80))
                      .insert(d, QStringLiteral("CodDespesa"));
        procurador = test::RowBuilder(QStringLiteral("TProcurador"))
                         .set(QStringLiteral("Nome"), QStringLiteral("Rui Matos"))
                         .insert(d, QStringLiteral("CodProcurador"));
        // A contact linked to C1 in TContCond, so the unlink writer has a link to remove.
        contacto = test::RowBuilder(QStringLiteral("TContacto"))
                       .set(QStringLiteral("Nome"), QStringLiteral("Porteiro"))
                       .insert(d, QStringLiteral("CodContacto"));
        d.exec(QStringLiteral("INSERT INTO TContCond (CodContacto, CodCondominio) VALUES (?, ?)"), {contacto, QStringLiteral("C1")});
        // An active policy with one inactive update at 479. These are the rows the policy and
        // update writers act on.
        seguro = test::RowBuilder(QStringLiteral("TSeguro"))
                     .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                     .set(QStringLiteral("NApolice"), QStringLiteral("AP-1"))
                     .set(QStringLiteral("Activa"), true)
                     .insert(d, QStringLiteral("CodSeguro"));
        actualizacao = test::RowBuilder(QStringLiteral("TActSeguro"))
                           .set(QStringLiteral("CodSeguro"), seguro)
                           .set(QStringLiteral("Premio"), Money::fromUnits(100))
                           .set(QStringLiteral("Activo"), false)
                           .insert(d, QStringLiteral("CodActSeguro"));
        // The assembly that the attendance and assembly-deletion writers are given.
        assembleia = test::RowBuilder(QStringLiteral("TAssembleia"))
                         .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                         .set(QStringLiteral("Data"), QDate(2024, 5, 2))
                         .insert(d, QStringLiteral("CodAssembleia"));
        // The letter text that the letter-text deletion removes.
        carta = test::RowBuilder(QStringLiteral("TTextos"))
                    .set(QStringLiteral("NomeTexto"), QStringLiteral("Aviso de dívida"))
                    .insert(d, QStringLiteral("CodTexto"));
        // The payer's authorisation in C1. Its number is the one the authorisation deletion
        // passes.
        d.exec(QStringLiteral("INSERT INTO TAdcsPagadores (IdEntidade, CodCondominio, NumeroADC, EstadoADC, CodigoSituacao) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {pagador, QStringLiteral("C1"), QStringLiteral("00000000101"), QStringLiteral("2"), QStringLiteral("00")});
        accao = test::RowBuilder(QStringLiteral("TAccao"))
                    .set(QStringLiteral("Descricao"), QStringLiteral("Limpar"))
                    .insert(d, QStringLiteral("CodAccao"));
        // An agenda task for the seeded action, which the task deletion removes.
        agenda = test::RowBuilder(QStringLiteral("TAgenda"))
                     .set(QStringLiteral("CodAccao"), accao)
                     .set(QStringLiteral("Data"), QDate(2024, 6, 1))
                     .insert(d, QStringLiteral("CodAgenda"));
        // A second user, "8", who is the target of the user deletion.
        test::addUser(d, QStringLiteral("8"), QStringLiteral("Bruno"), 1);

        // The clerk: a row for every key with the consult right alone.
        test::addUser(d, QStringLiteral("7"), QStringLiteral("Carla"), 1, QStringLiteral("x"));
        // Gives user 7 right 1 on every key listed in TOpcao.
        d.forEach(QStringLiteral("SELECT Opcao FROM TOpcao"), {}, [&d](const db::Row& r) {
            test::setRights(d, QStringLiteral("7"), r.text(u"Opcao"), 1);
            return true;
        });
        // The session acts as user 7 at level 1, so every writer checks this user's rights.
        session().userCode = QStringLiteral("7");
        session().userName = QStringLiteral("Carla");
        session().userLevel = 1;
    }

    // Adds a notice for fraction "   1" of the seeded processing, worth 50 with 50 owed in 2024.
    // Only the number and the two dates vary between calls.
    std::int64_t notice(int numero, const QDate& emissao, const QDate& vencimento)
    {
        return test::addNotice(db(), QStringLiteral("C1"),
                               {.dtEmissao = emissao,
                                .ano = QStringLiteral("2024"),
                                .numero = numero,
                                .fraccao = QStringLiteral("   1"),
                                .zona = zona,
                                .pagador = pagador,
                                .codProc = processamento,
                                .tipoProc = QStringLiteral("O"),
                                .dtVencimento = vencimento,
                                .valor = Money::fromUnits(50),
                                .debito = Money::fromUnits(50)});
    }

    // Keys of the seeded rows, zero until seed sets them. The writers read them through the
    // lambdas' reference capture.
    std::int64_t zona = 0, pagador = 0, orcamento = 0, rubrica = 0, processamento = 0, aviso = 0, recibo = 0,
                 credito = 0, conta = 0, outraConta = 0, ligacao = 0, movimento = 0, fornecedor = 0, despesa = 0,
                 procurador = 0, contacto = 0, seguro = 0, actualizacao = 0, assembleia = 0, carta = 0, accao = 0,
                 agenda = 0;
};
// Instantiates the fixture so that the TEST_P below runs once per engine.
LUMIRO_BOTH_ENGINES(ConsultOnlyWriters);

// One writer under test: its label, the text it must refuse with, and a call that returns what the
// user would read.
struct Writer {
    const char* name;
    int refusal; // the text the user is refused with; 0: refused without a word
    // Returns the refusal text, or kNotRefused when the writer went ahead.
    std::function<QString(Session&)> call;
};

TEST_P(ConsultOnlyWriters, EveryWriterRefusesAndWritesNothing)
{
    using records::Mode;
    // The text that most writers refuse with; the remaining writers expect texts of their own.
    const int kNoRight = txt::OUtilizadorNaoTemPermissaoPara_11555;
    const QString c1 = QStringLiteral("C1");
    db::Database& d = db();

    // Each lambda captures the seeded keys, c1 and d by reference and returns the refusal as the
    // user reads it.
    const std::vector<Writer> writers = {
        // Bank accounts and direct debit.
        {"account inserted", kNoRight,
         [&](Session& s) {
             banking::AccountForm f;
             f.banco = QStringLiteral("BCP");
             f.conta = QStringLiteral("0003");
             // Insert mode, so a new account that no seeded row stands in the way of.
             return said(s, banking::Accounts::save(s, f, Mode::Insert));
         }},
        {"account deleted", kNoRight, [&](Session& s) { return said(s, banking::Accounts::remove(s, outraConta)); }},
        {"account linked", kNoRight,
         [&](Session& s) {
             // liga returns a result whose refusal is a text id, which is turned into text here
             // without said.
             return s.text(banking::CondominiumAccounts::liga(s, c1, outraConta).refusal);
         }},
        {"account unlinked", kNoRight,
         [&](Session& s) { return s.text(banking::CondominiumAccounts::desliga(s, c1, conta).refusal); }},
        {"principal account", kNoRight,
         [&](Session& s) { return s.text(banking::CondominiumAccounts::marcaPrincipal(s, c1, ligacao).refusal); }},
        {"movement inserted", kNoRight,
         [&](Session& s) {
             banking::MovementForm f;
             f.dtMov = QStringLiteral("04-03-2024");
             f.dtValor = QStringLiteral("__-__-____");
             f.valor = QStringLiteral("10");
             f.descricao = QStringLiteral("Depósito");
             // No movement key, so the save is a new movement on conta.
             return said(s, banking::MovementRecord::save(s, std::nullopt, conta, f));
         }},
        {"movement deleted", kNoRight, [&](Session& s) { return said(s, banking::MovementRecord::remove(s, movimento)); }},
        {"every movement of an account deleted", kNoRight,
         [&](Session& s) { return banking::Ledger::eliminaMovimentosConta(s, conta).message; }},
        {"transfer", kNoRight,
         [&](Session& s) {
             // A transfer of 10 from the linked account to the unlinked one, dated 4 March 2024.
             banking::TransferForm f{conta, outraConta, QStringLiteral("04-03-2024"), QStringLiteral("__-__-____"),
                                     QStringLiteral("10"), QStringLiteral("Transferência"), std::nullopt};
             return said(s, banking::Transfer::write(s, f));
         }},
        {"postings generated", kNoRight,
         [&](Session& s) {
             // One marked posting for the seeded receipt of 10, generated on conta.
             banking::PostingRequest r;
             r.conta = conta;
             r.dataIndividual = QDate(2024, 3, 5);
             banking::PostingRow row;
             row.codigo = recibo;
             row.condominio = c1;
             row.tipo = QStringLiteral("R");
             row.valor = Money::fromUnits(10);
             row.marcado = true;
             return banking::PostingGeneration::gera(s, r, {row}).message;
         }},
        {"movements reconciled", kNoRight,
         [&](Session& s) {
             banking::ReconciliationEntry e;
             e.movimento.nid = movimento;
             e.dia = QStringLiteral("5");
             // Reconciles the seeded movement on day 5 of month 3 of 2024.
             return banking::Reconciliation::confere(s, {e}, 3, QStringLiteral("2024")).message;
         }},
        {"payer's authorisation created", kNoRight,
         [&](Session& s) {
             banking::AdcEntry e;
             // novo marks the entry as a new authorisation. The altering writer below leaves it
             // unset.
             e.novo = true;
             e.condominio = c1;
             e.numero = QStringLiteral("000000002");
             return banking::PayerAuthorisations::grava(s, pagador, e, c1).message;
         }},
        {"payer's authorisation altered", kNoRight,
         [&](Session& s) {
             banking::AdcEntry e;
             e.condominio = c1;
             e.numero = QStringLiteral("000000003");
             return banking::PayerAuthorisations::altera(s, pagador, e, c1).message;
         }},
        {"payer's authorisation deleted", kNoRight,
         [&](Session& s) {
             // The number seeded in TAdcsPagadores, so the deletion has an existing row to aim at.
             return banking::PayerAuthorisations::elimina(s, pagador, c1, QStringLiteral("00000000101")).message;
         }},
        {"condominium's authorisations created", kNoRight,
         [&](Session& s) {
             banking::ProposedAdc row;
             row.codPagador = pagador;
             row.numero = QStringLiteral("000000004");
             row.normalizado = QStringLiteral("00000000499");
             return banking::AuthorisationCreation::grava(s, c1, {row}).message;
         }},

        // Budgets and insurance.
        {"budget altered", kNoRight,
         [&](Session& s) {
             // The same request serves the alteration here and the creation below; only SaveKind
             // differs between the two calls.
             budgets::SaveRequest r{c1, 2024, orcamento, {QStringLiteral("01-01-2024"), QStringLiteral("30-12-2024")}, {}};
             return said(s, budgets::gravarDados(s, r).refusal);
         }},
        {"budget's creation saved", kNoRight,
         [&](Session& s) {
             budgets::SaveRequest r{c1, 2024, orcamento, {QStringLiteral("01-01-2024"), QStringLiteral("30-12-2024")}, {}};
             return said(s, budgets::gravarDados(s, r, budgets::SaveKind::Creation).refusal);
         }},
        {"empty budget created", kNoRight,
         [&](Session& s) {
             const budgets::PeriodBoxes p{QStringLiteral("01-01-2025"), QStringLiteral("31-12-2025")};
             // createEmpty returns a value whose outcome carries the refusal.
             return said(s, budgets::createEmpty(s, c1, 2025, p).outcome.refusal);
         }},
        {"budget copied", kNoRight,
         [&](Session& s) {
             const budgets::PeriodBoxes p{QStringLiteral("01-01-2025"), QStringLiteral("31-12-2025")};
             // Copies the previous budget into 2025 with an amount of 1.
             return said(s, budgets::copyPrevious(s, c1, 2025, p, Money::fromUnits(1)).outcome.refusal);
         }},
        {"budget deleted", kNoRight, [&](Session& s) { return said(s, budgets::eliminaOrcamento(s, c1, 2024)); }},
        {"budgeted heading saved", kNoRight,
         [&](Session& s) {
             budgets::HeadingForm f;
             f.codRubrica = rubrica;
             f.nome = QStringLiteral("Limpeza");
             f.valor = QStringLiteral("1500");
             // The zone split is read from d before the call, so only the heading's save is under
             // test.
             return said(s, budgets::gravarRubrica(s, orcamento, c1, f, budgets::splitZones(d, c1), true));
         }},
        {"budgeted heading deleted", kNoRight,
         [&](Session& s) { return said(s, budgets::eliminaRubrica(s, orcamento, rubrica)); }},
        {"percentage reserve fund rebuilt", 0,
         [&](Session& s) {
             budgets::ShownBudget b;
             b.codOrcamento = orcamento;
             b.codCondominio = c1;
             b.exercicio = b.periodo = 2024;
             b.fr = QStringLiteral("P");
             b.frPerc = Money::fromUnits(10);
             // This writer refuses without a word. A true return maps to kNotRefused, while false
             // gives the empty text that a refusal of 0 expects.
             return budgets::rebuildPercentageReserve(s, b) ? kNotRefused : QString();
         }},
        {"fraction split saved", kNoRight,
         [&](Session& s) {
             // The split is built from the seeded heading line's 1200 in the zone. Only save, the
             // write, is under test.
             const budgets::FractionSplit split =
                 budgets::FractionSplit::ofHeading(d, c1, orcamento, rubrica, zona, Money::fromUnits(1200));
             return said(s, split.save(s));
         }},
        {"reserve fund saved", kNoRight,
         [&](Session& s) {
             budgets::ReserveForm f;
             f.total = QStringLiteral("100");
             return said(s, budgets::gravarFR(s, orcamento, c1, f, budgets::splitZones(d, c1)));
         }},
        {"quotas launched", kNoRight,
         [&](Session& s) {
             // The rows to launch are read from d for the 2024 budget before the write is
             // attempted.
             return said(s, budgets::lancarValores(s, c1, orcamento, budgets::launchRows(d, c1, orcamento)));
         }},
        {"policy inserted", kNoRight,
         [&](Session& s) {
             budgets::PolicyForm f;
             f.nApolice = QStringLiteral("AP-2");
             // Key 0, since an inserted policy has no row yet.
             return said(s, budgets::Policies::save(s, Mode::Insert, 0, f, c1));
         }},
        {"policy deleted", kNoRight, [&](Session& s) { return said(s, budgets::Policies::remove(s, seguro, false)); }},
        {"policy activated", kNoRight, [&](Session& s) { return said(s, budgets::Policies::activate(s, seguro)); }},
        {"policy deactivated", kNoRight, [&](Session& s) { return said(s, budgets::Policies::deactivate(s, seguro)); }},
        {"policy update inserted", kNoRight,
         [&](Session& s) {
             budgets::UpdateForm f;
             f.premio = QStringLiteral("120");
             f.dtInicio = QStringLiteral("01-01-2024");
             f.dtFim = QStringLiteral("31-12-2024");
             // Key 0 for a new update of the seeded policy, with no further argument given.
             return said(s, budgets::PolicyUpdates::save(s, budgets::UpdateContext::ofPolicy(d, seguro, false), 0, f, nullptr));
         }},
        {"policy update deleted", kNoRight,
         [&](Session& s) {
             return said(s, budgets::PolicyUpdates::remove(s, budgets::UpdateContext::ofPolicy(d, seguro, false),
                                                           actualizacao, false));
         }},
        {"insurer inserted", kNoRight,
         [&](Session& s) {
             // LookupRecord takes the lookup's description, here the insurers'; the later lookup
             // writers follow the same pattern.
             return said(s, records::LookupRecord::save(s, budgets::companhias(), Mode::Insert, 0, QStringLiteral("Segura"), {}));
         }},

        // Condominiums.
        {"condominium altered", kNoRight,
         [&](Session& s) {
             condominiums::CondominiumForm f;
             f.codigo = c1;
             f.nome = QStringLiteral("Outro nome");
             return said(s, condominiums::CondominiumRecord::save(s, Mode::Alter, f));
         }},
        {"condominium deleted", kNoRight, [&](Session& s) { return said(s, condominiums::CondominiumDeletion::remove(s, c1)); }},
        {"condominium's state changed", kNoRight,
         [&](Session& s) {
             return said(s, condominiums::CondominiumState::change(s, c1, EstadoCondominio::Inactivo));
         }},
        {"active update chosen in the condominium", kNoRight,
         [&](Session& s) {
             using condominiums::CondominiumTabs;
             // The same update key is tried as the condominium's and, below, as the policy's.
             return said(s, CondominiumTabs::activateUpdate(s, CondominiumTabs::UpdatesOf::CondominiumRecord, actualizacao));
         }},
        {"active update chosen in the policy", kNoRight,
         [&](Session& s) {
             using condominiums::CondominiumTabs;
             return said(s, CondominiumTabs::activateUpdate(s, CondominiumTabs::UpdatesOf::Policy, actualizacao));
         }},
        {"update deactivated", kNoRight,
         [&](Session& s) {
             using condominiums::CondominiumTabs;
             return said(s, CondominiumTabs::deactivateUpdate(s, CondominiumTabs::UpdatesOf::Policy, actualizacao));
         }},
        {"zone inserted", kNoRight,
         [&](Session& s) {
             condominiums::ZoneForm f;
             f.nome = QStringLiteral("Bloco B");
             return said(s, condominiums::ZoneRecord::save(s, c1, Mode::Insert, f));
         }},
        {"zone deleted", kNoRight, [&](Session& s) { return said(s, condominiums::ZoneRecord::remove(s, zona)); }},
        {"fraction inserted", kNoRight,
         [&](Session& s) {
             condominiums::FractionForm f;
             f.codigo = QStringLiteral("2");
             f.nome = QStringLiteral("1º Esq");
             // A new fraction "2" in C1, unpadded as a form gives it.
             return said(s, condominiums::FractionRecord::save(s, c1, Mode::Insert, f));
         }},
        {"fraction deleted", kNoRight,
         [&](Session& s) { return said(s, condominiums::FractionDeletion::remove(s, c1, QStringLiteral("1"))); }},

        // Entities and lookup tables.
        {"payer inserted", kNoRight,
         [&](Session& s) {
             entities::PayerForm f;
             f.nome = QStringLiteral("Rita Sousa");
             return said(s, entities::PayerRecord::save(s, Mode::Insert, f));
         }},
        {"payer deleted", kNoRight, [&](Session& s) { return said(s, entities::PayerRecord::remove(s, pagador)); }},
        {"proxy inserted", kNoRight,
         [&](Session& s) {
             entities::ProxyForm f;
             f.nome = QStringLiteral("Paulo Reis");
             return said(s, entities::ProxyRecord::save(s, Mode::Insert, f));
         }},
        {"proxy deleted", kNoRight, [&](Session& s) { return said(s, entities::ProxyRecord::remove(s, procurador)); }},
        {"third party inserted", kNoRight,
         [&](Session& s) {
             entities::ThirdPartyForm f;
             f.nome = QStringLiteral("Elevadores SA");
             return said(s, entities::ThirdPartyRecord::save(s, Mode::Insert, f));
         }},
        {"third party deleted", kNoRight,
         [&](Session& s) { return said(s, entities::ThirdPartyRecord::remove(s, fornecedor)); }},
        {"contact inserted", kNoRight,
         [&](Session& s) {
             entities::ContactForm f;
             f.nome = QStringLiteral("Jardineiro");
             return said(s, entities::ContactRecord::save(s, Mode::Insert, f));
         }},
        {"contact deleted", kNoRight, [&](Session& s) { return said(s, entities::ContactRecord::remove(s, contacto)); }},
        {"contact linked", kNoRight,
         [&](Session& s) {
             records::Refusal r;
             // link hands its refusal back through r and signals it in the returned Outcome.
             const auto outcome = entities::ContactLinks::link(s, c1, contacto, &r);
             return outcome == entities::ContactLinks::Outcome::Refused ? said(s, r) : kNotRefused;
         }},
        {"contact unlinked", kNoRight,
         [&](Session& s) { return said(s, entities::ContactLinks::unlink(s, c1, contacto)); }},
        {"heading inserted", kNoRight,
         [&](Session& s) {
             entities::HeadingForm f;
             f.nome = QStringLiteral("Água");
             f.nOrdem = QStringLiteral("2_");
             return said(s, entities::Headings::save(s, Mode::Insert, f));
         }},
        {"entity type inserted", kNoRight,
         [&](Session& s) {
             return said(s, records::LookupRecord::save(s, entities::tipos(), Mode::Insert, 0, QStringLiteral("Novo"), {}));
         }},
        {"account type inserted", kNoRight,
         [&](Session& s) {
             return said(s, records::LookupRecord::save(s, entities::tiposConta(), Mode::Insert, 0, QStringLiteral("Prazo"), {}));
         }},
        {"litigation state inserted", kNoRight,
         [&](Session& s) {
             return said(s, records::LookupRecord::save(s, entities::estadosContencioso(), Mode::Insert, 0,
                                                        QStringLiteral("Em tribunal"), {}));
         }},

        // Charge processing and penalties.
        {"periodic run", txt::UtilizadorSemPermissaoParaEfectuar,
         [&](Session& s) {
             // An insurance pass that adds nothing, so the run's steps come from the run itself.
             NoInsurance insurance;
             processing::RunRequest r;
             r.condominio = c1;
             r.mes = 3;
             r.ano = 2024;
             const processing::RunResult result =
                 processing::PeriodicRun(s, insurance).run(r, [](const processing::RunQuestion&) { return true; });
             // The first step's text is what the user reads; an empty list counts as going ahead.
             return result.steps.empty() ? kNotRefused : result.steps.front().text;
         }},
        {"one-off processing", txt::UtilizadorSemPermissaoParaEfectuar,
         [&](Session& s) {
             ToldPrompts prompts;
             processing::oneoff::OneOffRequest r;
             r.codCondominio = c1;
             r.dataEmissao = QDate(2024, 3, 1);
             r.dataVencimento = QDate(2024, 3, 31);
             r.valor = QStringLiteral("100");
             r.descricao = QStringLiteral("Obras");
             // processar returns nothing read here; what it tells through the prompts is the
             // result.
             processing::oneoff::processar(s, r, prompts);
             return prompts.told.isEmpty() ? kNotRefused : prompts.told.front();
         }},
        {"one-off processing altered", kNoRight,
         [&](Session& s) {
             return said(s, processing::oneoff::gravarAlteracao(s, processamento, QStringLiteral("Obras"), true));
         }},
        {"penalty notices", txt::UtilizadorSemPermissaoParaEfectuar,
         [&](Session& s) {
             // One line for the seeded fraction and payer, with the refusal returned in recusa.
             const processing::PenaltyPosting p =
                 processing::criarAvisosPenalizacoes(s, QDate(2024, 6, 1), {{c1, QStringLiteral("   1"), pagador}});
             return said(s, p.recusa);
         }},
        {"month's processing deleted", txt::UtilizadorSemAcessoParaEliminar,
         [&](Session& s) {
             processing::DeletionRequest r;
             r.condominio = c1;
             r.mes = 1;
             r.ano = 2024;
             // Every deletion question is answered yes, so only a refusal stops the deletion.
             const processing::DeletionResult result = processing::ProcessingDeletion(s).eliminarProcessamento(
                 r, [](const processing::DeletionQuestion&) { return true; });
             return result.messages.empty() ? kNotRefused : result.messages.front().text;
         }},
        {"one-off processing deleted", txt::UtilizadorSemAcessoParaEliminar,
         [&](Session& s) {
             const processing::DeletionResult result = processing::ProcessingDeletion(s).eliminarProcessamentoPontual(
                 processamento, [](const processing::DeletionQuestion&) { return true; });
             return result.messages.empty() ? kNotRefused : result.messages.front().text;
         }},

        // Notices, receipts and credits.
        {"receipt saved", txt::UtilizadorNaoAutorizadoParaFazerRecibos,
         [&](Session& s) {
             receivables::PedidoRecibo p;
             p.condominio = c1;
             p.fraccao = QStringLiteral("   1");
             p.codPagador = pagador;
             p.nomePagador = QStringLiteral("Ana Lopes");
             p.data = QDate(2024, 2, 1);
             p.pagamento.forma = 0;
             // Pays the seeded notice with the 40 still owed.
             p.avisos = {{aviso, c1, Money::fromUnits(40)}};
             // An over-payment kept as a credit note.
             p.nota = receivables::ReceiptSave::propostaCredito(p, Money::fromUnits(50));
             // The text id in recusa is turned into text directly.
             return s.text(receivables::ReceiptSave::grava(s, p).recusa.textId);
         }},
        {"litigation lifted", kNoRight,
         [&](Session& s) { return said(s, receivables::retiraContencioso(s, {c1, QStringLiteral("   1")})); }},
        {"notice inserted", kNoRight,
         [&](Session& s) {
             receivables::NoticeForm f;
             f.fraccao = QStringLiteral("1");
             f.codPagador = pagador;
             f.dtEmissao = QStringLiteral("01-03-2024");
             f.dtVencimento = QStringLiteral("31-03-2024");
             f.codProcessamento = processamento;
             f.descricao = QStringLiteral("Obras");
             f.valor = QStringLiteral("10");
             // Insert mode, for fraction "1" under the seeded processing.
             return said(s, receivables::NoticeRecord::save(s, c1, Mode::Insert, f));
         }},
        {"notice deleted", kNoRight, [&](Session& s) { return said(s, receivables::NoticeRecord::remove(s, aviso).result); }},
        {"receipt altered", kNoRight,
         [&](Session& s) {
             // ReceiptRecord works on the session, and the receipt is named by its key as text.
             receivables::ReceiptRecord record(s);
             receivables::ReciboForm f;
             f.codRecibo = QString::number(recibo);
             f.data = QStringLiteral("21-01-2024");
             return said(s, record.save(Mode::Alter, f));
         }},
        {"receipt deleted", kNoRight,
         [&](Session& s) {
             receivables::ReceiptRecord record(s);
             receivables::ReciboForm f;
             f.codRecibo = QString::number(recibo);
             return said(s, record.remove(f));
         }},
        {"credit inserted", kNoRight,
         [&](Session& s) {
             // The record is bound to C1 as well as to the session.
             receivables::CreditRecord record(s, c1);
             receivables::CreditoForm f;
             f.condominio = c1;
             f.fraccao = QStringLiteral("1");
             f.codPagador = pagador;
             f.data = QStringLiteral("01-03-2024");
             f.valor = QStringLiteral("10");
             f.forma = 0;
             return said(s, record.save(Mode::Insert, f));
         }},
        {"credit deleted", kNoRight,
         [&](Session& s) {
             receivables::CreditRecord record(s, c1);
             receivables::CreditoForm f;
             f.codCredito = QString::number(credito);
             return said(s, record.remove(f));
         }},

        // Expenses and revenues.
        {"expense document written", kNoRight,
         [&](Session& s) {
             expenses::Documento doc;
             doc.codCondominio = c1;
             doc.exercicio = QStringLiteral("2024");
             doc.codRubrica = rubrica;
             doc.codFornecedor = fornecedor;
             doc.dtDesp = QDate(2024, 3, 1);
             doc.valor = Money::fromUnits(30);
             // A new expense document of 30 under the seeded heading and third party.
             return said(s, expenses::gravaNovoDocumento(s, doc));
         }},
        {"expense saved", kNoRight,
         [&](Session& s) {
             expenses::PedidoGravacao p;
             p.codCondominio = c1;
             p.exercicio = QStringLiteral("2024");
             p.codFornecedor = fornecedor;
             p.codProcessamento = processamento;
             p.codRubrica = rubrica;
             // Expense questions are answered through sim, and the first message is the refusal.
             return first(expenses::ExpenseSave::grava(s, p, sim).mensagens);
         }},
        {"expense deleted", kNoRight,
         [&](Session& s) { return first(expenses::ExpenseDeletion::elimina(s, despesa, sim).mensagens); }},
        {"expenses paid", kNoRight,
         [&](Session& s) {
             expenses::PedidoPagamento p;
             p.codFornecedor = fornecedor;
             p.dtPag = QDate(2024, 3, 2);
             p.formaPagamento = 0;
             // A payment run for the seeded third party on 2 March 2024.
             return first(expenses::PaymentRun::paga(s, p).mensagens);
         }},

        // Correspondence and assemblies.
        {"assembly inserted", kNoRight,
         [&](Session& s) {
             correspondence::AssemblyForm f;
             // at gives the assembly a date with its time.
             f.data = at(2024, 9, 1);
             f.morada = QStringLiteral("Sala do condomínio");
             return said(s, correspondence::AssemblyRecord::save(s, c1, Mode::Insert, f));
         }},
        {"assembly deleted", kNoRight,
         [&](Session& s) { return said(s, correspondence::AssemblyRecord::remove(s, assembleia)); }},
        {"attendance saved", kNoRight,
         [&](Session& s) {
             // Marks fraction "   1" as present at the seeded assembly.
             return said(s, correspondence::Attendance::save(s, c1, assembleia, {QStringLiteral("   1")}));
         }},
        {"collection-letter text inserted", kNoRight,
         [&](Session& s) {
             correspondence::LetterTextForm f;
             f.nome = QStringLiteral("Segundo aviso");
             return said(s, correspondence::LetterTexts::save(s, Mode::Insert, f));
         }},
        {"collection-letter text deleted", kNoRight,
         [&](Session& s) { return said(s, correspondence::LetterTexts::remove(s, carta)); }},

        // Occurrences, equipment and agenda.
        {"agenda task inserted", kNoRight,
         [&](Session& s) {
             occurrences::TaskForm f;
             f.data = at(2024, 7, 1);
             f.codAccao = accao;
             f.accao = QStringLiteral("Limpar");
             return said(s, occurrences::TaskRecord::save(s, Mode::Insert, f));
         }},
        {"agenda task deleted", kNoRight, [&](Session& s) { return said(s, occurrences::TaskRecord::remove(s, agenda)); }},
        {"equipment inserted", kNoRight,
         [&](Session& s) {
             occurrences::EquipmentForm f;
             f.codigo = QStringLiteral("E1");
             f.nome = QStringLiteral("Elevador");
             return said(s, occurrences::EquipmentRecord::save(s, Mode::Insert, f));
         }},
        {"equipment deleted", kNoRight,
         [&](Session& s) { return said(s, occurrences::EquipmentRecord::remove(s, QStringLiteral("E1"))); }},
        {"occurrence inserted", kNoRight,
         [&](Session& s) {
             occurrences::OccurrenceForm f;
             // The condominium is given as its box shows it, code followed by name.
             f.condominio = QStringLiteral("C1 - Edifício Sol");
             f.descricao = QStringLiteral("Infiltração");
             return said(s, occurrences::OccurrenceRecord::save(s, Mode::Insert, f));
         }},
        {"occurrence deleted", kNoRight,
         [&](Session& s) { return said(s, occurrences::OccurrenceRecord::remove(s, QStringLiteral("1"))); }},
        {"action inserted", kNoRight,
         [&](Session& s) {
             return said(s, records::LookupRecord::save(s, occurrences::accoes(), Mode::Insert, 0, QStringLiteral("Regar"), {}));
         }},
        {"occurrence type inserted", kNoRight,
         [&](Session& s) {
             return said(s, records::LookupRecord::save(s, occurrences::tiposOcorrencia(), Mode::Insert, 0,
                                                        QStringLiteral("Ruído"), {}));
         }},
        {"intervention type inserted", kNoRight,
         [&](Session& s) {
             return said(s, records::LookupRecord::save(s, occurrences::tiposIntervencao(), Mode::Insert, 0,
                                                        QStringLiteral("Pintura"), {}));
         }},
        {"equipment type inserted", kNoRight,
         [&](Session& s) {
             return said(s, records::LookupRecord::save(s, occurrences::tiposEquipamento(), Mode::Insert, 0,
                                                        QStringLiteral("Bomba"), {}));
         }},

        // Database maintenance.
        {"condominium copied", txt::SoUmAdministradorPodeCopiarCondominios,
         [&](Session& s) {
             // A copy of C1 to "C9", a code no seeded row uses.
             const maintenance::CopyOutcome o = maintenance::copyCondominium(s, c1, QStringLiteral("C9"), QString());
             return o.done ? kNotRefused : s.text(o.text);
         }},
        {"consistency check's repairs", txt::SoUmAdministradorPodeCorrigirDados,
         [&](Session& s) {
             const maintenance::ConsistencyRequest r = maintenance::ConsistencyRequest::forUser(
                 s, {maintenance::Check::Avisos, maintenance::Check::Valores}, QStringLiteral("12"));
             // The request built for the user is given C1 as the condominium whose values are
             // checked.
             maintenance::ConsistencyRequest all = r;
             all.valores = {c1};
             // The summary must carry the administrator-only text instead of reporting the notice
             // that is due before it was issued as repaired.
             return maintenance::repairSummary(maintenance::runConsistencyCheck(s.db(), all), s.languageOffset);
         }},

        // Repair and the compacted copy rewrite or copy every file: refused
        // as the menu refuses them, whatever the engine.
        {"databases repaired", txt::UtilizadorSemPermissaoDeAcederA,
         [&](Session& s) {
             // A repair that is not done must give the text the menu refuses with.
             const maintenance::Outcome o = maintenance::repairDatabases(s);
             return o.done ? kNotRefused : s.text(o.text);
         }},
        {"compacted copy", txt::UtilizadorSemPermissaoDeAcederA,
         [&](Session& s) {
             const maintenance::Outcome o = maintenance::compactedCopy(s);
             // Also looks for the copy's file, so a written file counts as going ahead even when
             // done is false.
             const bool written = QFile::exists(maintenance::compactedCopyPath(s.install));
             return o.done || written ? kNotRefused : s.text(o.text);
         }},

        // Administration.
        {"company data", kNoRight,
         [&](Session& s) {
             // Loads the stored values from d and changes the address, so the save has something
             // to write.
             shell::CompanyValues v = shell::CompanyData::load(d);
             v.morada = QStringLiteral("Rua Nova");
             return said(s, shell::CompanyData::save(s, v));
         }},
        {"settings", kNoRight,
         [&](Session& s) {
             shell::SettingsValues v = shell::SettingsForm::load(d);
             // Flipping confIns changes the settings whatever the stored value is.
             v.confIns = !v.confIns;
             return said(s, shell::SettingsForm::save(s, v));
         }},
        {"own password", txt::UtilizadorSemPermissaoParaAlterarA,
         [&](Session& s) {
             // The old password "x" is the one seeded for user 7, and the new one is given twice.
             return shell::PasswordChange::change(s, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("y")).message;
         }},
        {"user inserted", txt::UtilizadorSemPermissaoDeAcederA,
         [&](Session& s) {
             shell::UserData u;
             u.code = QStringLiteral("9");
             u.name = QStringLiteral("Dora");
             u.level = 1;
             // Insert mode with an empty old code, for a user "9" whom no seeded row holds.
             return said(s, shell::UserRecord::write(s, shell::UserRecord::Mode::Insert, QString(), u, QStringLiteral("pw"), {}));
         }},
        {"user deleted", txt::UtilizadorSemPermissaoDeAcederA,
         [&](Session& s) { return said(s, shell::UserRecord::remove(s, QStringLiteral("8"))); }},
        {"own rights", txt::UtilizadorSemPermissaoDeAcederA,
         [&](Session& s) {
             // User 7 tries to give itself all four rights on one key.
             return said(s, shell::AccessRights::save(s, QStringLiteral("7"),
                                                       {{QStringLiteral("Recebimentos"), {true, true, true, true}}}));
         }},
    };

    // Writers run in list order on one database. Since each must write nothing, each one finds the
    // seed unchanged.
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // Snapshot of every table taken before the call.
        const std::map<QString, QStringList> before = contents(d);
        QString refusal;
        // A thrown exception fails the case and leaves refusal empty; the table comparison below
        // still runs.
        try {
            refusal = w.call(session());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "threw: " << e.what();
        }
        // For a refusal of 0 the writer must return an empty text. Otherwise it must return the
        // text that texto gives for the id.
        EXPECT_EQ(refusal, w.refusal ? texto(w.refusal) : QString());
        // Whatever the text, no row in any table may have changed.
        EXPECT_EQ(changedTables(before, contents(d)), QStringList());
    }
}

} // namespace
