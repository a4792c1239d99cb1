/*
 * Supplies the expense window's screen-free logic: caption ids, the panels for a mode, the combo
 * lists read from the database, a stored document converted into what the window shows, the effect
 * of a payment form, and checks of dates, cheque numbers and third-party names. Most functions are
 * pure. The list readers share the escolhas helper, which maps a two-column query to key/text
 * pairs. mostraDados combines these readers with leDocumento and the banking choices to fill one
 * DocumentoMostrado, including the matching combo indices.
 */
#include "ExpenseForm.h"

#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"
#include "receivables/ChequeLine.h"

#include "budgets/Exercise.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"

namespace lumiro::expenses {

// Consult, or any mode the switch does not return for, falls through to the consult captions.
int captionText(records::Mode modo, bool receita)
{
    switch (modo) {
    case records::Mode::Insert: return receita ? txt::InserirReceita : txt::InserirDespesa;
    case records::Mode::Alter: return receita ? txt::AlterarReceita : txt::AlterarDespesa;
    case records::Mode::Delete: return receita ? txt::EliminarReceita : txt::EliminarDespesa;
    case records::Mode::Consult: break;
    }
    return receita ? txt::ConsultarReceita : txt::ConsultarDespesa;
}

QString tituloDocumento(bool receita, std::int64_t numero, int languageOffset)
{
    return texto(receita ? txt::ReceitaN : txt::DespesaN, languageOffset) + QLatin1Char(' ') + QString::number(numero);
}

// A document opened from a payment run shows no panels, whatever the mode. Consult also shows
// none.
std::vector<int> paineisVisiveis(records::Mode modo, bool receita, bool doPagamento)
{
    if (doPagamento)
        return {};
    switch (modo) {
    case records::Mode::Insert: return receita ? std::vector<int>{1, 2, 5, 6} : std::vector<int>{1, 2, 3};
    case records::Mode::Alter: return receita ? std::vector<int>{1, 2, 5, 6} : std::vector<int>{1, 2, 3, 7};
    case records::Mode::Delete: return {4};
    case records::Mode::Consult: break;
    }
    return {};
}

namespace {

// Column 0 becomes the key and column 1 the text, kept in the query's order. Every row is taken,
// because the callback returns true each time.
std::vector<Escolha> escolhas(db::Database& db, const QString& sql, const db::Params& params = {})
{
    std::vector<Escolha> out;
    db.forEach(sql, params, [&out](const db::Row& r) {
        out.push_back({r.at(0).toInt(), r.at(1).toText()});
        return true;
    });
    return out;
}

} // namespace

std::vector<Escolha> rubricasDoModo(db::Database& db, bool receita)
{
    // The column name comes from one of two fixed literals, and only the flag's value is bound, as
    // true.
    return escolhas(db,
                    QStringLiteral("SELECT CodRubrica, Nome FROM TRubrica WHERE %1 = ? ORDER BY Nome, CodRubrica")
                        .arg(receita ? QStringLiteral("RECEITA") : QStringLiteral("DESPESA")),
                    {true});
}

std::vector<Escolha> todasAsRubricas(db::Database& db)
{
    return escolhas(db, QStringLiteral("SELECT CodRubrica, Nome FROM TRubrica ORDER BY Nome, CodRubrica"), {});
}

std::vector<Escolha> processamentos(db::Database& db, const QString& codCondominio, const QString& exercicio)
{
    // Both codes are trimmed before binding. The CASE sorts budget, extraordinary, insurance and
    // reserve-fund runs first, in that order; within a kind, rows sort by description and then by
    // key.
    return escolhas(db,
                    QStringLiteral("SELECT CodProcessamento, COALESCE(Descricao, '') FROM TProcessamento "
                                   "WHERE CodCondominio = ? AND Exercicio = ? "
                                   "ORDER BY CASE TipoProc WHEN 'O' THEN 0 WHEN 'E' THEN 1 WHEN 'S' THEN 2 "
                                   "WHEN 'F' THEN 3 ELSE 4 END, Descricao, CodProcessamento"),
                    {codCondominio.trimmed(), exercicio.trimmed()});
}

QString exercicioDoCondominio(db::Database& db, const QString& codCondominio)
{
    const std::optional<int> exercicio = budgets::currentExercise(db, codCondominio);
    // With no current exercise, the text "0000" is returned instead of a number.
    return exercicio ? QString::number(*exercicio) : QStringLiteral("0000");
}

std::vector<ZonaDespesa> zonasDoCondominio(db::Database& db, const QString& codCondominio)
{
    std::vector<ZonaDespesa> out;
    db.forEach(QStringLiteral("SELECT CodZona, Nome, Permilagem, NFraccoes FROM TZona WHERE CodCondominio = ? "
                              "ORDER BY CodZona"),
               {codCondominio.trimmed()}, [&out](const db::Row& r) {
                   out.push_back({r.integer(u"CodZona"), r.text(u"Nome"), r.money(u"Permilagem"), r.integer(u"NFraccoes")});
                   return true;
               });
    return out;
}

std::optional<DocumentoMostrado> mostraDados(db::Database& db, std::int64_t codDespesa)
{
    // The inner joins make a missing third party or heading give nullopt. The left join keeps the
    // document when its condominium is missing, in which case NomeCondominio is null.
    const std::optional<db::Row> row = db.queryOne(
        QStringLiteral("SELECT d.*, f.Nome AS NomeFornecedor, r.Nome AS NomeRubrica, c.Nome AS NomeCondominio "
                       "FROM TDespesa d INNER JOIN TFornecedor f ON f.CodFornecedor = d.CodFornecedor "
                       "INNER JOIN TRubrica r ON r.CodRubrica = d.CodRubrica "
                       "LEFT JOIN TCondominio c ON c.CodCondominio = d.CodCondominio WHERE d.CodDespesa = ?"),
        {codDespesa});
    if (!row)
        return std::nullopt;
    DocumentoMostrado m;
    m.documento = *leDocumento(db, codDespesa);
    const Documento& d = m.documento;
    if (!row->isNull(u"NomeCondominio"))
        m.condominio = d.codCondominio.trimmed() + QStringLiteral(" - ") + row->text(u"NomeCondominio");
    m.fornecedor = row->text(u"NomeFornecedor");
    m.rubrica = row->text(u"NomeRubrica");
    m.processamentos = processamentos(db, d.codCondominio, d.exercicio);
    // The loop has no break, so if several runs share the key, the last one is chosen. With no
    // match, processamento stays empty.
    for (std::size_t i = 0; i < m.processamentos.size(); ++i)
        if (m.processamentos[i].chave == d.codProc)
            m.processamento = i;
    // The value is rounded half to even at two places, so 12.345 gives 12.34 and 12.355 gives
    // 12.36, and it is then written in its shortest form.
    m.valor = d.valor.roundHalfEven(2).asTyped();
    m.formaPagamento = banking::posicaoDaLetra(d.formPagam);
    const textos::RegistoTexts registo = textos::textoRegisto(db, *row);
    // When only one part of the record history exists, the trim removes the three blanks that
    // would otherwise hang at one end.
    m.registo = (registo.criado.value_or(QString()) + QStringLiteral("   ") + registo.alterado.value_or(QString())).trimmed();
    m.contas = banking::Choices::contasParaMovimento(db, d.codCondominio);
    // A key of 0 or less means no account, so conta stays empty and no warning is set.
    if (d.codContaBancaria > 0) {
        for (std::size_t i = 0; i < m.contas.contas.size(); ++i)
            if (m.contas.contas[i].key == d.codContaBancaria)
                m.conta = i;
        // An account that is not offered is looked up directly and appended, and its index becomes
        // the last one. If that lookup also fails, conta stays empty and avisoConta stays 0.
        if (!m.conta) {
            const std::optional<db::Row> conta = db.queryOne(
                QStringLiteral("SELECT Banco, Conta FROM contas.TConta WHERE CodConta = ?"), {d.codContaBancaria});
            if (conta) {
                m.contas.contas.push_back(
                    {d.codContaBancaria, banking::Choices::accountText(conta->text(u"Banco"), conta->text(u"Conta"))});
                m.conta = m.contas.contas.size() - 1;
                m.avisoConta = d.receita ? txt::AtencaoEstaReceitaFoiLancadaNuma : txt::AtencaoEstaDespesaFoiLancadaNuma;
            }
        }
    }
    return m;
}

EfeitoFormaPagamento formaEscolhida(const SetupRow& setup, bool receita, std::optional<int> posicao)
{
    EfeitoFormaPagamento e;
    // No position, or one with no form, leaves all four flags false.
    if (!posicao || !banking::formaNaPosicao(*posicao))
        return e;
    // The cheque box is only for expenses: a revenue paid by cheque does not show it.
    e.imprimeCheque = !receita && *posicao == banking::forma::Cheque;
    e.numeroActivo = true;
    // Whether the form posts on its own for this kind of document decides both the account box and
    // the choice of the principal account.
    const bool lanca = banking::Ledger::lancamentoAutomatico(setup, receita ? banking::tipodoc::Receita : banking::tipodoc::Despesa,
                                                             banking::letraDaPosicao(*posicao));
    e.contaActiva = lanca;
    e.escolhePrincipal = lanca;
    return e;
}

lumiro::windows::Agenda tarefaVencimento(const QDate& vencimento, const QString& codCondominio)
{
    lumiro::windows::Agenda tarefa;
    tarefa.tipo = 1;
    // The task is set to midnight on the due day.
    tarefa.data = QDateTime(vencimento, QTime(0, 0));
    tarefa.accao = 0;
    tarefa.condominio = codCondominio.trimmed();
    return tarefa;
}

int verificaVencimento(const QDate& documento, const QDate& vencimento)
{
    // Both dates must be valid. For example, a document dated 10 March with a due date of 5 March
    // gives the text id, and an equal date gives 0.
    return vencimento.isValid() && documento.isValid() && vencimento < documento ? txt::DataInvalidaInferiorADataDo : 0;
}

int verificaDataDocumento(const QDate& documento, const QDate& vencimento)
{
    // The test is the same as in verificaVencimento, but the message is the one for leaving the
    // document's date.
    return vencimento.isValid() && documento.isValid() && vencimento < documento ? txt::DataInvalidaSuperiorADataDe_10660
                                                                                 : 0;
}

NumeroCheque numeroCheque(const QString& typed)
{
    // A reader's unread mark is checked first, so a partly read line never reaches the parser.
    if (receivables::chequeLineUnread(typed))
        return {QString(), txt::PasseOChequePeloLeitorNovamente};
    if (const std::optional<receivables::ChequeLine> line = receivables::parseChequeLine(typed))
        return {line->cheque, 0};
    // Text that neither test recognises is kept exactly as typed, untrimmed.
    return {typed, 0};
}

std::optional<std::int64_t> terceiroDeNome(db::Database& db, const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return std::nullopt;
    // The LIMIT comes from the database's dialect, and with ORDER BY it picks the lowest key among
    // third parties sharing the name.
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT CodFornecedor FROM TFornecedor WHERE Nome = ? ORDER BY CodFornecedor") + db.dialect().limit(1),
        {nome.trimmed()});
    if (!r)
        return std::nullopt;
    return r->integer(u"CodFornecedor");
}

} // namespace lumiro::expenses
