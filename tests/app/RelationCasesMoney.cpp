// The documents and bank rows that name a payer, a third party, a heading,
// an account or an account type, each written through its own writer as
// its window calls it: notices, receipts, credit notes, expenses, a payer's
// direct-debit authorisations, a condominium's accounts, bank movements and
// the accounts themselves; and the bank and number that no two accounts
// share.
#include "RelationCases.h"

#include "banking/Accounts.h"
#include "banking/Adc.h"
#include "banking/AuthorisationCreation.h"
#include "banking/CondominiumAccounts.h"
#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"
#include "banking/MovementRecord.h"
#include "banking/PayerAuthorisations.h"
#include "banking/Transfer.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "expenses/ExpenseSave.h"
#include "expenses/PaymentRun.h"
#include "receivables/CreditRecord.h"
#include "receivables/NoticeRecord.h"
#include "receivables/ReceiptRecord.h"
#include "receivables/ReceiptSave.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"

#include "banking/BankingFixtures.h"
#include "expenses/ExpenseFixtures.h"

#include <map>

using namespace lumiro;

namespace FILE_LOCAL {

using test::races::answerOf;
using test::races::kDone;

// A round's condominium: four characters, a letter of the writer's own and
// the round.
QString condominium(char writer, int n)
{
    return QString(QLatin1Char(writer)) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A condominium of the round with its budget of 2024, its current exercise.
QString addCondominium(Session& s, char writer, int n)
{
    const QString cod = condominium(writer, n);
    test::addCondominium(s.db(), cod, QStringLiteral("Condomínio %1").arg(cod));
    test::addBudget2024(s.db(), cod);
    return cod;
}

// The condominium's charge run of 2024.
std::int64_t addProcessing(Session& s, const QString& cod)
{
    return test::RowBuilder(QStringLiteral("TProcessamento"))
        .set(QStringLiteral("CodCondominio"), cod)
        .set(QStringLiteral("Descricao"), QStringLiteral("Quotas 2024"))
        .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
        .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
        .insert(s.db(), QStringLiteral("CodProcessamento"));
}

// A writer's answer given as a message: the text it shows, among those the
// relations of this file may answer; any other message as it is.
QString answerOfMessage(const QString& message)
{
    for (const int id : {int(txt::PagadorInexistente), int(txt::TerceiroInexistente), int(txt::RubricaInexistente),
                         int(txt::ContaInexistente)})
        if (message == texto(id, 0))
            return test::races::refused(id);
    return QStringLiteral("refused: ") + message;
}

// --- Notices, receipts and credit notes ----------------------------------

// A hand-made notice of the condominium without a fraction, to `payer`.
QString saveNotice(Session& s, int n, const db::Value& payer)
{
    receivables::NoticeForm f;
    f.codPagador = payer.toInt();
    f.dtEmissao = QStringLiteral("01-03-2024");
    f.dtVencimento = QStringLiteral("10-03-2024");
    f.codProcessamento =
        s.db().scalar(QStringLiteral("SELECT CodProcessamento FROM TProcessamento WHERE CodCondominio = ?"),
                      {condominium('N', n)})
            .toInt();
    f.valor = QStringLiteral("12,50");
    return answerOf(receivables::NoticeRecord::save(s, condominium('N', n), records::Mode::Insert, f));
}

// A receipt's round: fraction 1 of Rita's with a notice of 10,00 to pay.
std::map<int, std::int64_t>& noticesToPay()
{
    static std::map<int, std::int64_t> notices;
    return notices;
}

// `payer` pays Rita's notice in cash in the round's condominium of
// `writer`: its 10,00, or 15,00 with a credit note of the rest.
QString saveReceipt(Session& s, char writer, int n, const db::Value& payer, bool overpaid = false)
{
    receivables::PedidoRecibo p;
    p.condominio = condominium(writer, n);
    p.fraccao = QStringLiteral("   1");
    p.codPagador = payer.toInt();
    p.nomePagador = QStringLiteral("Pagador");
    p.data = QDate(2024, 6, 1);
    p.pagamento.forma = banking::forma::Numerario;
    p.avisos = {{noticesToPay().at(n), p.condominio, test::euros("10")}};
    if (overpaid)
        p.nota = receivables::ReceiptSave::propostaCredito(p, test::euros("15"));
    const receivables::ResultadoRecibo r = receivables::ReceiptSave::grava(s, p);
    return r.recusa ? test::races::refused(r.recusa.textId) : kDone;
}

// A receipt's round in the condominium of `writer`: fraction 1 of Rita's
// with her notice of 10,00 to pay.
void givenNoticeToPay(Session& s, char writer, int n)
{
    const QString cod = addCondominium(s, writer, n);
    const std::int64_t rita = test::addPayer(s.db(), QStringLiteral("Rita %1").arg(n));
    test::addFraction(s.db(), cod, {.codigo = QStringLiteral("   1"), .nome = QStringLiteral("R/C"), .proprietario = rita});
    noticesToPay()[n] = test::addNotice(s.db(), cod,
                                        {.dtEmissao = QDate(2024, 1, 1),
                                         .fraccao = QStringLiteral("   1"),
                                         .pagador = rita,
                                         .valor = test::euros("10"),
                                         .debito = test::euros("10")});
}

// A credit of `payer` on fraction 1, in cash.
QString saveCredit(Session& s, int n, const db::Value& payer)
{
    receivables::CreditoForm f;
    f.condominio = condominium('C', n);
    f.fraccao = QStringLiteral("1 - R/C");
    f.codPagador = payer.toInt();
    f.pagador = QStringLiteral("Pagador");
    f.data = QStringLiteral("15-06-2024");
    f.valor = QStringLiteral("30,00");
    f.forma = banking::forma::Numerario;
    return answerOf(receivables::CreditRecord(s, f.condominio).save(records::Mode::Insert, f));
}

// --- Expenses ---------------------------------------------------------------

// What an expense of a round names besides the row of its relation.
struct ExpenseRows {
    std::int64_t zona = 0;
    std::int64_t processamento = 0;
    std::int64_t fornecedor = 0;
    std::int64_t rubrica = 0;
    std::int64_t conta = 0;
};

std::map<int, ExpenseRows>& expenseRows()
{
    static std::map<int, ExpenseRows> rows;
    return rows;
}

void givenExpense(Session& s, int n)
{
    const QString cod = condominium('E', n);
    test::addCondominium(s.db(), cod, QStringLiteral("Condomínio %1").arg(cod));
    test::addBudget2024(s.db(), cod);
    ExpenseRows& rows = expenseRows()[n];
    rows.zona = test::addZone(s.db(), cod, QStringLiteral("Norte"));
    rows.processamento = addProcessing(s, cod);
    rows.fornecedor = test::addThirdParty(s.db(), QStringLiteral("Limpezas %1").arg(n));
    rows.rubrica = test::addHeading(s.db(), QStringLiteral("Limpeza %1").arg(n));
    rows.conta = test::addAccount(s.db(), QStringLiteral("BEX"), QStringLiteral("E%1").arg(n));
}

// An expense of 90,00 paid by cheque from the round's account, naming the
// round's rows but the one of its relation, `named`.
std::function<QString(Session&, int, const db::Value&)> saveExpense(std::int64_t ExpenseRows::*named)
{
    return [named](Session& s, int n, const db::Value& key) {
        ExpenseRows rows = expenseRows().at(n);
        rows.*named = key.toInt();
        expenses::PedidoGravacao p;
        p.codCondominio = condominium('E', n);
        p.exercicio = QStringLiteral("2024");
        p.codFornecedor = rows.fornecedor;
        p.fornecedor = QStringLiteral("Limpezas");
        p.codProcessamento = rows.processamento;
        p.codRubrica = rows.rubrica;
        p.metodo = expenses::Metodo::Manual;
        p.dtDesp = QDate(2024, 3, 10);
        p.valor = QStringLiteral("90");
        p.grelha = {{rows.zona, {}, 0, true, QStringLiteral("90,00")}};
        p.dtPag = QDate(2024, 3, 12);
        p.formaPagamento = banking::forma::Cheque;
        p.codConta = rows.conta;
        p.nDocPagam = QStringLiteral("CH-%1").arg(n);
        const expenses::ResultadoGravacao r =
            expenses::ExpenseSave::grava(s, p, [](const expenses::Questao&) { return expenses::Resposta{true}; });
        if (r.gravado())
            return kDone;
        return r.mensagens.empty() ? QStringLiteral("refused") : answerOfMessage(r.mensagens.front().texto);
    };
}

// The round's open expense of 20,00 of the third party "Pago <n>", in a
// condominium of its own, for the payment run.
void givenOpenExpense(Session& s, int n)
{
    const QString cod = condominium('W', n);
    test::addCondominium(s.db(), cod, QStringLiteral("Condomínio %1").arg(cod));
    const std::int64_t zona = test::addZone(s.db(), cod, QStringLiteral("Geral"));
    const std::int64_t despesa = test::ExpenseRow{cod,
                                                  false,
                                                  1,
                                                  test::addThirdParty(s.db(), QStringLiteral("Pago %1").arg(n)),
                                                  test::addHeading(s.db(), QStringLiteral("Pagamento %1").arg(n)),
                                                  QDate(2024, 3, 1),
                                                  test::euros("20"),
                                                  {},
                                                  QDate(2024, 4, 1),
                                                  QStringLiteral("F-%1").arg(n)}
                                     .insert(s.db());
    s.db().exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"),
                {despesa, zona, test::euros("20")});
    s.db().exec(QStringLiteral("UPDATE TContador SET NDespesa = 1 WHERE CodCondominio = ?"), {cod});
}

// The round's expense paid whole by transfer from `account`, as the
// payment window writes it.
QString paid(Session& s, int n, const db::Value& account)
{
    expenses::PedidoPagamento p;
    p.codFornecedor =
        s.db().scalar(QStringLiteral("SELECT CodFornecedor FROM TFornecedor WHERE Nome = ?"), {QStringLiteral("Pago %1").arg(n)})
            .toInt();
    p.fornecedor = QStringLiteral("Pago %1").arg(n);
    p.dtPag = QDate(2024, 3, 20);
    p.formaPagamento = banking::forma::Transferencia;
    p.codConta = account.toInt();
    p.nDocPagam = QStringLiteral("TR-%1").arg(n);
    expenses::FiltroPagamento f;
    f.codFornecedor = p.codFornecedor;
    for (const expenses::DocumentoAberto& d : expenses::documentosAbertos(s.db(), f))
        p.linhas.push_back({d, QStringLiteral("20,00")});
    const expenses::ResultadoPagamento r = expenses::PaymentRun::paga(s, p);
    if (r.pago())
        return kDone;
    return r.mensagens.empty() ? QStringLiteral("refused") : answerOfMessage(r.mensagens.front().texto);
}

// --- Bank rows ----------------------------------------------------------------

// `payer`'s direct-debit authorisation in the round's condominium, typed in
// his window.
QString saveAuthorisation(Session& s, int n, const db::Value& payer)
{
    const std::int64_t credor = 123456;
    banking::AdcEntry e;
    e.novo = true;
    e.condominio = condominium('A', n);
    e.numero = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
    e.credor = credor;
    e.digitos = banking::adc::digitosControlo(credor, n);
    const banking::AdcOutcome o = banking::PayerAuthorisations::grava(s, payer.toInt(), e, e.condominio);
    return o.ok ? kDone : answerOfMessage(o.message);
}

// `payer`'s authorisation among those the creation window proposes for the
// round's condominium, marked.
QString createAuthorisation(Session& s, int n, const db::Value& payer)
{
    banking::ProposedAdc row;
    row.codPagador = payer.toInt();
    row.nome = QStringLiteral("Pagador");
    row.numero = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
    row.normalizado = banking::adc::normalizado(row.numero, 123456);
    const banking::CreationOutcome o = banking::AuthorisationCreation::grava(s, condominium('U', n), {row});
    return o.ok ? kDone : answerOfMessage(o.message);
}

// The round's two accounts of the transfers and the ledger's movements,
// "from" and "to".
std::int64_t roundAccount(Session& s, int n, bool from)
{
    return s.db()
        .scalar(QStringLiteral("SELECT CodConta FROM contas.TConta WHERE Banco = ? AND Conta = ?"),
                {QStringLiteral("BTR"), QStringLiteral("%1%2").arg(QLatin1Char(from ? 'F' : 'T')).arg(n)})
        .toInt();
}

void givenAccounts(Session& s, int n)
{
    test::addAccount(s.db(), QStringLiteral("BTR"), QStringLiteral("F%1").arg(n));
    test::addAccount(s.db(), QStringLiteral("BTR"), QStringLiteral("T%1").arg(n));
}

// A transfer of 10,00 between two accounts under a heading, as the
// transfer window writes it.
QString transfer(Session& s, std::int64_t from, std::int64_t to, std::optional<std::int64_t> heading)
{
    banking::TransferForm f;
    f.origem = from;
    f.destino = to;
    f.dtMov = QStringLiteral("05-03-2024");
    f.dtValor = QStringLiteral("__-__-____");
    f.valor = QStringLiteral("10");
    f.descricao = QStringLiteral("Transferência");
    f.rubrica = heading;
    const records::Refusal r = banking::Transfer::write(s, f);
    return r ? test::races::refused(r.textId) : kDone;
}

// The round's receipt, a document of its own for the ledger's movements.
std::int64_t roundDocument(int n)
{
    return 900000 + n;
}

// The ledger's services inside the transaction of the document writer
// that calls them: the answer of one, a refusal thrown as its writers
// throw it.
QString posted(Session& s, const std::function<void(db::Database&)>& post)
{
    try {
        db::Transaction tx(s.db());
        post(s.db());
        tx.commit();
        return kDone;
    } catch (const records::DocumentRefused& r) {
        return r.gone ? test::races::missing(r.refusal.textId) : test::races::refused(r.refusal.textId);
    }
}

// The posting of the round's receipt of 10,00 into `account`, under
// `heading` (0: none), as the posting window's generation makes it.
QString generated(Session& s, int n, std::int64_t account, std::int64_t heading)
{
    banking::Outcome o;
    const QString answer = posted(s, [&](db::Database& db) {
        o = banking::Ledger::geraMovimentoDocumentos(db, 0, account, QStringLiteral("Depósito"), QDate(2024, 3, 5),
                                                     {{banking::tipodoc::Recibo, test::euros("10"), roundDocument(n)}},
                                                     heading);
    });
    return o.ok ? answer : answerOfMessage(o.message);
}

QString recorded(Session& s, int n, std::int64_t account)
{
    return posted(s, [&](db::Database& db) {
        banking::Ledger::gravaMovimentoDocumento(db, QStringLiteral("Recibo"), banking::tipodoc::Recibo,
                                                 test::euros("10"), QDate(2024, 3, 5), account, roundDocument(n));
    });
}

// A movement of 10,00 typed in the movements window.
banking::MovementForm movement(const QString& rubrica)
{
    banking::MovementForm f;
    f.dtMov = QStringLiteral("05-03-2024");
    f.dtValor = QStringLiteral("__-__-____");
    f.valor = QStringLiteral("10");
    f.descricao = QStringLiteral("Depósito");
    f.rubrica = rubrica;
    return f;
}

// The round's account for the movements under a heading.
std::int64_t movementAccount(Session& s, int n)
{
    return s.db()
        .scalar(QStringLiteral("SELECT CodConta FROM contas.TConta WHERE Banco = ? AND Conta = ?"),
                {QStringLiteral("BMV"), QStringLiteral("M%1").arg(n)})
        .toInt();
}

// An account typed in the account record, of the type named `tipo`.
banking::AccountForm account(const QString& banco, const QString& conta, const QString& tipo)
{
    banking::AccountForm f;
    f.banco = banco;
    f.conta = conta;
    f.tipoConta = tipo;
    f.dtAbertura = QStringLiteral("__-__-____");
    return f;
}

const test::relations::Register cases(
    {},
    {
        {QStringLiteral("TAviso"), QStringLiteral("CodPagador"), QStringLiteral("receivables::NoticeRecord::save"),
         [](Session& s, int n) { addProcessing(s, addCondominium(s, 'N', n)); }, saveNotice},
        {QStringLiteral("TRecibo"), QStringLiteral("CodPagador"), QStringLiteral("receivables::ReceiptSave::grava"),
         [](Session& s, int n) { givenNoticeToPay(s, 'R', n); },
         [](Session& s, int n, const db::Value& payer) { return saveReceipt(s, 'R', n, payer); }},
        // A receipt stored without a payer (as older data hold it) given
        // one in the receipt's record.
        {QStringLiteral("TRecibo"), QStringLiteral("CodPagador"), QStringLiteral("receivables::ReceiptRecord::save"),
         [](Session& s, int n) {
             givenNoticeToPay(s, 'V', n);
             const db::Value rita =
                 s.db().scalar(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ?"), {QStringLiteral("Rita %1").arg(n)});
             ASSERT_EQ(saveReceipt(s, 'V', n, rita), kDone);
             s.db().exec(QStringLiteral("UPDATE TRecibo SET CodPagador = 0 WHERE CodCondominio = ?"), {condominium('V', n)});
         },
         [](Session& s, int n, const db::Value& payer) {
             receivables::ReceiptRecord record(s);
             const QString receipt =
                 s.db().scalar(QStringLiteral("SELECT CodRecibo FROM TRecibo WHERE CodCondominio = ?"), {condominium('V', n)})
                     .toText();
             receivables::ReciboForm f = *record.read(receipt);
             f.codPagador = payer.toInt();
             return answerOf(record.save(records::Mode::Alter, f));
         }},
        // The receipt's credit note of what was paid over names its payer.
        {QStringLiteral("TCredito"), QStringLiteral("CodPagador"), QStringLiteral("receivables::ReceiptSave::grava"),
         [](Session& s, int n) { givenNoticeToPay(s, 'S', n); },
         [](Session& s, int n, const db::Value& payer) { return saveReceipt(s, 'S', n, payer, true); }},
        {QStringLiteral("TCredito"), QStringLiteral("CodPagador"), QStringLiteral("receivables::CreditRecord::save"),
         [](Session& s, int n) {
             const QString cod = addCondominium(s, 'C', n);
             const std::int64_t rita = test::addPayer(s.db(), QStringLiteral("Rita %1").arg(n));
             test::addFraction(s.db(), cod, {.codigo = QStringLiteral("   1"), .nome = QStringLiteral("R/C"), .proprietario = rita});
         },
         saveCredit},
        {QStringLiteral("TAdcsPagadores"), QStringLiteral("IdEntidade"),
         QStringLiteral("banking::PayerAuthorisations::grava"),
         [](Session& s, int n) {
             test::addCondominium(s.db(), condominium('A', n), QStringLiteral("Condomínio %1").arg(n));
         },
         saveAuthorisation},
        {QStringLiteral("TAdcsPagadores"), QStringLiteral("IdEntidade"),
         QStringLiteral("banking::AuthorisationCreation::grava"),
         [](Session& s, int n) {
             test::addCondominium(s.db(), condominium('U', n), QStringLiteral("Condomínio %1").arg(n));
         },
         createAuthorisation},
        {QStringLiteral("contas.TMovimentos"), QStringLiteral("nidConta"), QStringLiteral("banking::Transfer::write"),
         givenAccounts,
         [](Session& s, int n, const db::Value& conta) {
             return transfer(s, conta.toInt(), roundAccount(s, n, false), std::nullopt);
         }},
        {QStringLiteral("contas.TMovimentos"), QStringLiteral("nidRubrica"), QStringLiteral("banking::Transfer::write"),
         givenAccounts,
         [](Session& s, int n, const db::Value& rubrica) {
             return transfer(s, roundAccount(s, n, true), roundAccount(s, n, false), rubrica.toInt());
         }},
        {QStringLiteral("contas.TMovimentos"), QStringLiteral("nidConta"),
         QStringLiteral("banking::Ledger::geraMovimentoDocumentos"), {},
         [](Session& s, int n, const db::Value& conta) { return generated(s, n, conta.toInt(), 0); }},
        {QStringLiteral("contas.TMovimentos"), QStringLiteral("nidRubrica"),
         QStringLiteral("banking::Ledger::geraMovimentoDocumentos"), givenAccounts,
         [](Session& s, int n, const db::Value& rubrica) {
             return generated(s, n, roundAccount(s, n, true), rubrica.toInt());
         }},
        {QStringLiteral("contas.TMovimentos"), QStringLiteral("nidConta"),
         QStringLiteral("banking::Ledger::gravaMovimentoDocumento"), {},
         [](Session& s, int n, const db::Value& conta) { return recorded(s, n, conta.toInt()); }},
        // The round's receipt posted into the round's first account, then
        // moved into the account of the case.
        {QStringLiteral("contas.TMovimentos"), QStringLiteral("nidConta"),
         QStringLiteral("banking::Ledger::actualizaMovimentoDocumento"),
         [](Session& s, int n) {
             givenAccounts(s, n);
             ASSERT_EQ(recorded(s, n, roundAccount(s, n, true)), kDone);
         },
         [](Session& s, int n, const db::Value& conta) {
             return posted(s, [&](db::Database& db) {
                 banking::Ledger::actualizaMovimentoDocumento(db, QStringLiteral("Recibo"), banking::tipodoc::Recibo,
                                                              test::euros("10"), QDate(2024, 3, 5), conta.toInt(),
                                                              roundDocument(n), test::euros("10"));
             });
         }},
        {QStringLiteral("TContaCondom"), QStringLiteral("CodConta"), QStringLiteral("banking::CondominiumAccounts::liga"),
         [](Session& s, int n) {
             test::addCondominium(s.db(), condominium('L', n), QStringLiteral("Condomínio %1").arg(n));
         },
         [](Session& s, int n, const db::Value& conta) {
             const banking::LinkOutcome o = banking::CondominiumAccounts::liga(s, condominium('L', n), conta.toInt());
             return o.done() ? kDone : test::races::refused(o.refusal);
         }},
        {QStringLiteral("contas.TMovimentos"), QStringLiteral("nidConta"),
         QStringLiteral("banking::MovementRecord::save"), {},
         [](Session& s, int, const db::Value& conta) {
             return answerOf(banking::MovementRecord::save(s, std::nullopt, conta.toInt(), movement(QString())));
         }},
        // The heading is typed by its name: the name the relation test gave
        // the round's heading.
        {QStringLiteral("contas.TMovimentos"), QStringLiteral("nidRubrica"),
         QStringLiteral("banking::MovementRecord::save"),
         [](Session& s, int n) { test::addAccount(s.db(), QStringLiteral("BMV"), QStringLiteral("M%1").arg(n)); },
         [](Session& s, int n, const db::Value&) {
             return answerOf(banking::MovementRecord::save(s, std::nullopt, movementAccount(s, n),
                                                           movement(QStringLiteral("Rubrica %1").arg(n))));
         }},
        // The type is chosen by its name: the name the relation test gave
        // the round's type.
        {QStringLiteral("contas.TConta"), QStringLiteral("CodTipoConta"), QStringLiteral("banking::Accounts::save"),
         {},
         [](Session& s, int n, const db::Value&) {
             return answerOf(banking::Accounts::save(
                 s, account(QStringLiteral("Banco T"), QString::number(n), QStringLiteral("Tipo de conta %1").arg(n)),
                 records::Mode::Insert));
         }},
        {QStringLiteral("TDespesa"), QStringLiteral("CodFornecedor"), QStringLiteral("expenses::ExpenseSave::grava"),
         givenExpense, saveExpense(&ExpenseRows::fornecedor)},
        {QStringLiteral("TDespesa"), QStringLiteral("CodRubrica"), QStringLiteral("expenses::ExpenseSave::grava"),
         givenExpense, saveExpense(&ExpenseRows::rubrica)},
        {QStringLiteral("TDespesa"), QStringLiteral("CodContaBancaria"), QStringLiteral("expenses::ExpenseSave::grava"),
         givenExpense, saveExpense(&ExpenseRows::conta)},
        {QStringLiteral("TDespesa"), QStringLiteral("CodContaBancaria"), QStringLiteral("expenses::PaymentRun::paga"),
         givenOpenExpense, paid},
    },
    {
        // The second writer types the same bank in capitals: the same
        // account for the program.
        {QStringLiteral("contas.TConta"), QStringLiteral("Banco,Conta"), QStringLiteral("banking::Accounts::save"), {},
         [](Session& s, int n, bool second) {
             return answerOf(banking::Accounts::save(
                 s,
                 account(second ? QStringLiteral("BANCO UNICO") : QStringLiteral("Banco Unico"), QString::number(n),
                         QStringLiteral("Conta à ordem")),
                 records::Mode::Insert));
         },
         [](db::Database& db, int n) {
             return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM contas.TConta WHERE UPPER(Banco) = ? "
                                                 "AND TRIM(Conta) = ?"),
                                  {QStringLiteral("BANCO UNICO"), QString::number(n)})
                            .toInt());
         }},
    });

} // namespace FILE_LOCAL
