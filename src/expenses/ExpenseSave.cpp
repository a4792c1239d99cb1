#include "ExpenseSave.h"

#include "expenses/ExpenseRecords.h"

#include "banking/FormaPagamento.h"
#include "budgets/Exercise.h"
#include "core/CondominiumChoice.h"
#include "core/DocumentWriter.h"
#include "core/ErrorReport.h"
#include "core/HeldRows.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"


namespace lumiro::expenses {

namespace {

using Desfecho = ResultadoGravacao::Desfecho;

// Ends the save with one message, nothing written.
ResultadoGravacao& recusa(ResultadoGravacao& r, const QString& texto, MessageKind kind = MessageKind::Warning,
                          FocoGravacao foco = FocoGravacao::Nenhum)
{
    r.desfecho = Desfecho::Recusado;
    if (!texto.isEmpty())
        r.mensagens.push_back({texto, kind});
    r.foco = foco;
    return r;
}

// The value box as a number: "." read as ",", to the cent.
std::optional<Money> valorDaCaixa(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const std::optional<Money> v = Money::parse(t);
    if (!v)
        return std::nullopt;
    return v->roundHalfAway(2);
}

// The zone lines of the marked rows; an empty share is stored as 0.
std::vector<LinhaDespesa> linhasDaGrelha(const Grelha& grelha)
{
    std::vector<LinhaDespesa> linhas;
    for (const ZonaGrelha& z : grelha) {
        if (!z.marcada)
            continue;
        Money v;
        if (const std::optional<Money> lido = valorDaCaixa(z.valor))
            v = *lido;
        linhas.push_back({z.codZona, v});
    }
    return linhas;
}

// The payment form's stored letter; empty without one.
QString letraDaForma(const PedidoGravacao& p)
{
    return p.formaPagamento ? banking::letraDaPosicao(*p.formaPagamento) : QString();
}

// Whether the document, paid now, posts its movement by itself.
bool lancaMovimento(const SetupRow& setup, const PedidoGravacao& p)
{
    return p.dtPag.isValid() && p.formaPagamento
        && banking::Ledger::lancamentoAutomatico(setup, tipoDocMovimento(p.receita), letraDaForma(p));
}

// The required fields of a mode are all filled; the message when not.
int camposObrigatorios(const PedidoGravacao& p, bool insercao)
{
    const bool vazio = p.codRubrica == 0 || !p.codProcessamento || p.valor.trimmed().isEmpty()
        || p.exercicio.trimmed().isEmpty() || p.codFornecedor == 0 || !p.dtDesp.isValid()
        || (insercao && p.codCondominio.trimmed().isEmpty());
    if (!vazio)
        return 0;
    if (p.receita)
        return insercao ? txt::CondominioExercicioTerceiroDataDaReceita : txt::DataDaReceitaValorProcessamentoRubrica;
    return insercao ? txt::CondominioExercicioTerceiroDataDaDespesa : txt::DataDaDespesaValorProcessamentoRubrica;
}

// A counter behind the highest number stored for its kind is raised to it,
// in a transaction of its own; a counter ahead is left alone (the numbering
// then refuses the document). False when the condominium's counter row is
// gone meanwhile.
bool alcancaContador(db::Database& db, TipoContador tipo, const QString& cod)
{
    const auto atrasado = [](const CounterReading& r) { return r.highest && r.counter && *r.counter + 1 <= *r.highest; };
    // Read first without a lock: a counter in step, as it mostly is, needs
    // no transaction.
    const std::optional<CounterReading> visto = counterAndHighest(db, tipo, cod);
    if (!visto)
        return false;
    if (!atrasado(*visto))
        return true;
    const QString coluna = QString::fromLatin1(counterKind(tipo)->counterColumn);
    db::Transaction tx(db);
    if (!records::holdCounters(db, cod))
        return false;
    // Read again under the lock: another program may have numbered meanwhile.
    const std::optional<CounterReading> linha = counterAndHighest(db, tipo, cod);
    if (linha && atrasado(*linha))
        db.exec(QStringLiteral("UPDATE TContador SET %1 = ? WHERE CodCondominio = ?").arg(coluna), {*linha->highest, cod});
    tx.commit();
    return true;
}

// The fields every save writes, as the window holds them.
Documento documentoDoPedido(db::Database& db, const PedidoGravacao& p, Money valor)
{
    Documento d;
    d.codDespesa = p.codDespesa;
    d.codCondominio = p.codCondominio.trimmed();
    d.receita = p.receita;
    d.exercicio = p.exercicio.trimmed();
    d.codRubrica = p.codRubrica;
    d.codFornecedor = p.codFornecedor;
    if (p.codProcessamento) {
        // A processing deleted meanwhile is stored as none.
        const std::optional<QString> tipo = tipoDoProcessamentoGuardado(db, *p.codProcessamento);
        d.tipoProc = tipo.value_or(QString());
        d.codProc = tipo ? *p.codProcessamento : 0;
    }
    d.dtDesp = p.dtDesp;
    d.dtVenc = p.dtVenc;
    d.dtPag = p.dtPag;
    d.valor = valor;
    d.nDocumento = p.nDocumento.trimmed();
    d.formPagam = letraDaForma(p);
    d.codContaBancaria = p.formaPagamento ? p.codConta : 0;
    d.nDocPagam = p.nDocPagam.trimmed();
    d.descricao = p.descricao.trimmed();
    d.irs = p.irs;
    d.orcamentada = p.orcamentada;
    d.reparticao = codigoDoMetodo(p.metodo);
    d.linhas = linhasDaGrelha(p.grelha);
    return d;
}

// The refusal of a document whose exercise is not its condominium's current
// one (an information).
records::Refusal recusaDoExercicio(bool receita, int lang)
{
    records::Refusal r;
    r.message = receita ? texto(txt::SoPoderaEfectuarAlteracoesSeO_12262, lang) + QLatin1Char('\n')
                              + texto(txt::SePretendeEfectuarORecebimentoDa, lang)
                        : texto(txt::SoPoderaEfectuarAlteracoesSeO_12031, lang) + QLatin1Char('\n')
                              + texto(txt::SePretendeEfectuarOPagamentoDa, lang);
    r.kind = MessageKind::Information;
    return r;
}

// The document's date lies in its exercise's budget period: the current
// exercise's for a new document, its own for an alteration.
records::Refusal recusaDoPeriodo(db::Database& db, const QString& cod, int exercicio, const QDate& dtDesp,
                                 bool insercao, int lang)
{
    const budgets::ExerciseDates periodo = budgets::exerciseDates(db, cod, exercicio);
    if (!periodo.hasBudget())
        return records::Refusal(txt::OrcamentoInexistenteNesteExercicio, FocoGravacao::DataDocumento);
    if (!periodo.holds(dtDesp))
        return records::Refusal::composed(txt::ODocumentoNaoPodeSerCriado,
                                          periodo.outside(txt::ODocumentoNaoPodeSerCriado,
                                                          insercao ? txt::DeveraSerEntre : txt::ADataDeveraSerEntre,
                                                          lang, QLatin1Char('\r')),
                                          FocoGravacao::DataDocumento);
    return {};
}

// What the save reads of its condominium, checked again under the rows held
// (another workstation may have changed it since the window's checks): the
// condominium still active with the document's exercise its current one, the
// date in the budget period.
records::Refusal recusaSobBloqueio(db::Database& db, const PedidoGravacao& p, bool insercao, int lang)
{
    const QString cod = p.codCondominio.trimmed();
    const CondominiumAcceptance condominio = acceptCondominium(db, cod, txt::OcorreuUmErroNaAplicacao_11587);
    if (condominio.outcome == CondominiumAcceptance::Outcome::Unknown) {
        records::Refusal r(condominio.refusalText);
        r.kind = MessageKind::Error;
        return r;
    }
    if (condominio.refused())
        return records::Refusal(condominio.refusalText);
    const int exercicioActual = budgets::currentExercise(db, cod).value_or(0);
    if (p.exercicio.trimmed().toInt() != exercicioActual)
        return recusaDoExercicio(p.receita, lang);
    return recusaDoPeriodo(db, cod, insercao ? exercicioActual : p.exercicio.trimmed().toInt(), p.dtDesp, insercao,
                           lang);
}

// Ends the save with a refusal of the writer or of its checks.
ResultadoGravacao& recusa(ResultadoGravacao& r, const records::Refusal& refusal, int lang)
{
    return recusa(r, refusal.message.isEmpty() ? texto(refusal.textId, lang) : refusal.message, refusal.kind,
                  FocoGravacao(refusal.field));
}

} // namespace

QString ExpenseSave::descricaoMovimento(bool contabilistico, bool receita, std::int64_t numero,
                                        std::optional<int> formaPagamento, const QString& nDocPagam,
                                        const QString& fornecedor)
{
    const QString documento = (receita ? QStringLiteral("RE ") : QStringLiteral("D ")) + QString::number(numero);
    const banking::FormaPagamento* forma = formaPagamento ? banking::formaNaPosicao(*formaPagamento) : nullptr;
    const QString codigo = forma ? forma->abreviatura : QString();
    const QString pagamento = nDocPagam.trimmed();
    QString t;
    if (contabilistico) {
        t = documento + QStringLiteral(" - ");
        if (!pagamento.isEmpty())
            t += codigo + QLatin1Char(' ') + pagamento;
    } else {
        t = pagamento.isEmpty() ? documento + QLatin1Char(' ')
                                : codigo + QLatin1Char(' ') + pagamento + QStringLiteral(" - ") + documento
                + QLatin1Char(' ');
    }
    // An expense's third party follows one blank; a revenue's none.
    if (!receita)
        t += QLatin1Char(' ');
    t += fornecedor;
    return t.left(banking::kDescricaoMax);
}

QString ExpenseSave::perguntaConferido(int estadoMovimento, int lang)
{
    if (estadoMovimento == 0)
        return {};
    QStringList linhas{texto(txt::EstaDespesaJaFoiPagaE, lang)};
    if (estadoMovimento == 2)
        linhas << texto(txt::ExistemOutrasDespesasAssociadasAo, lang);
    linhas << texto(txt::SeContinuarADespesaDeixaraDe, lang) << texto(txt::DesejaContinuar_12417, lang);
    return linhas.join(QLatin1Char('\n'));
}

ResultadoGravacao ExpenseSave::grava(Session& session, const PedidoGravacao& p, const Perguntar& perguntar)
{
    db::Database& db = session.db();
    const int lang = session.languageOffset;
    const auto t = [lang](int id) { return texto(id, lang); };
    const bool insercao = p.modo == records::Mode::Insert;
    const QString cod = p.codCondominio.trimmed();
    ResultadoGravacao r;
    r.valor = p.valor;
    r.grelha = p.grelha;
    // The user's right first, whichever window asks: nothing is asked nor
    // written without it.
    if (const records::Refusal refusal = rights::refusalWithout(
            session, kRightsKey, insercao ? rights::Right::Inserir : rights::Right::Alterar))
        return recusa(r, refusal.message.isEmpty() ? t(refusal.textId) : refusal.message, refusal.kind);

    // The boxes that open the record's frames.
    if (cod.isEmpty())
        return recusa(r, t(txt::InsiraOCondominio));
    if (p.codFornecedor == 0)
        return recusa(r, t(txt::InsiraOTerceiro));
    if (!p.codProcessamento)
        return recusa(r, t(txt::InsiraOProcessamento));
    if (p.codRubrica == 0)
        return recusa(r, t(txt::InsiraARubrica));

    const SetupRow setup = SetupRow::read(db);
    if (p.dtPag.isValid()) {
        if (p.dtDesp.isValid() && p.dtPag < p.dtDesp)
            return recusa(r, t(txt::ADataDePagamentoNaoPode_10063));
        if (lancaMovimento(setup, p) && p.codConta == 0)
            return recusa(r, t(txt::PorFavorInsiraAContaBancaria));
    }

    // Only the current exercise of an active condominium takes documents; a
    // print panel still prints a stored document of a closed exercise or of
    // a condominium no longer active.
    const CondominiumAcceptance condominio = acceptCondominium(db, cod, txt::OcorreuUmErroNaAplicacao_11587);
    if (condominio.outcome == CondominiumAcceptance::Outcome::Unknown)
        return recusa(r, t(condominio.refusalText), MessageKind::Error);
    const int exercicioActual = budgets::currentExercise(db, cod).value_or(0);
    if (p.exercicio.trimmed().toInt() != exercicioActual || condominio.refused()) {
        if (p.modoImpressao && !insercao) {
            if (!db.queryOne(QStringLiteral("SELECT CodDespesa FROM TDespesa WHERE CodDespesa = ?"), {p.codDespesa}))
                return recusa(r, {});
            r.desfecho = Desfecho::Impresso;
            r.codDespesa = p.codDespesa;
            return r;
        }
        if (condominio.refused())
            return recusa(r, t(condominio.refusalText));
        return recusa(r, recusaDoExercicio(p.receita, lang), lang);
    }

    if (p.valor.trimmed().isEmpty())
        return recusa(r, t(txt::ValorErrado), MessageKind::Warning, FocoGravacao::Valor);

    // The zone-sum check: the user may correct the value or a zone.
    if (const int falha = verificaSomaZonas(r.grelha, r.valor, [&](Money soma) {
            return perguntar({Questao::Tipo::Reparticao, perguntaReparticao(soma, lang), soma}).acerto;
        }))
        return recusa(r, t(falha));
    PedidoGravacao pedido = p;
    pedido.valor = r.valor;
    pedido.grelha = r.grelha;
    const std::optional<Money> valor = valorDaCaixa(pedido.valor);
    if (!valor)
        return recusa(r, t(txt::ValorErrado), MessageKind::Warning, FocoGravacao::Valor);

    if (p.dtPag.isValid() && !p.formaPagamento)
        return recusa(r, t(txt::PorFavorInsiraOModoDe));
    if (const int falta = camposObrigatorios(p, insercao))
        return recusa(r, t(falta));

    // The same supplier's document number once per condominium and
    // exercise, whatever the kind.
    if (insercao && !p.nDocumento.trimmed().isEmpty()) {
        const bool existe =
            db.queryOne(QStringLiteral("SELECT CodDespesa FROM TDespesa WHERE CodCondominio = ? AND CodFornecedor = ? "
                                       "AND Exercicio = ? AND NDocumento = ?")
                            + db.dialect().limit(1),
                        {cod, p.codFornecedor, p.exercicio.trimmed(), p.nDocumento.trimmed()})
                .has_value();
        if (existe && !perguntar({Questao::Tipo::DocumentoRepetido, t(txt::JaExisteUmDocumentoComEste), {}}).sim)
            return recusa(r, {});
    }

    const TipoContador tipo = contadorDe(p.receita);
    // Without the condominium's counter row no number is issued: an error
    // when the counters are empty altogether, else a warning.
    if (insercao && !alcancaContador(db, tipo, cod))
        return recusa(r, t(txt::OcorreuUmErroAoGravarPor),
                      db.queryOne(QStringLiteral("SELECT CodCondominio FROM TContador") + db.dialect().limit(1))
                          ? MessageKind::Warning
                          : MessageKind::Error);

    if (const records::Refusal foraDoPeriodo = recusaDoPeriodo(
            db, cod, insercao ? exercicioActual : p.exercicio.trimmed().toInt(), p.dtDesp, insercao, lang))
        return recusa(r, foraDoPeriodo, lang);

    int estadoPerguntado = 0;
    if (!insercao) {
        if (setup.confAlt() && !perguntar({Questao::Tipo::ConfirmaAlterar, t(txt::ConfirmaAlterar), {}}).sim)
            return recusa(r, {});
        if (*valor != p.valorInicial && !setup.actDespMovConf()
            && banking::Ledger::movimentoDespesaConferido(db, p.codDespesa))
            return recusa(r, t(txt::MovimentoBancarioJaConferidoNaoE));
        // Asked before the transaction, so that no lock is held while the
        // user reads the question.
        if (p.dataPagamentoInicial.isValid()) {
            estadoPerguntado = banking::Ledger::estadoMovimentoDespesa(db, p.codDespesa);
            if (estadoPerguntado != 0
                && !perguntar({Questao::Tipo::MovimentoConferido, perguntaConferido(estadoPerguntado, lang), {}}).sim)
                return recusa(r, {});
        }
    }

    Documento documento;
    int numero = 0;
    records::Result feito;
    try {
        feito = records::writeDocument(
            session,
            {.rightsKey = kRightsKey,
             .right = insercao ? rights::Right::Inserir : rights::Right::Alterar,
             .condominiums = {cod},
             .missingCondominiumText = txt::OcorreuUmErroNaAplicacao_11587,
             .holdCounters = insercao,
             .row = insercao ? std::nullopt
                             : std::optional<records::DocumentRow>(records::DocumentRow{
                                   QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"), p.codDespesa,
                                   txt::DocumentoInexistente}),
             // The log's switch is read once for the save's lines.
             .logSwitch = setup.writeLogs()},
            {// The third party, heading and account the window chose: one
             // deleted since is not named.
             .names =
                 [&](records::DocumentContext&) {
                     return namedRows(p.codFornecedor, p.codRubrica, p.formaPagamento ? p.codConta : 0);
                 },
             .check =
                 [&](records::DocumentContext& c) {
                     if (const records::Refusal why = recusaSobBloqueio(c.db, p, insercao, lang))
                         return why;
                     // A movement reconciled since the question was asked is
                     // not undone unasked.
                     if (!insercao && p.dataPagamentoInicial.isValid() && estadoPerguntado == 0
                         && banking::Ledger::estadoMovimentoDespesa(c.db, p.codDespesa) != 0)
                         return records::Refusal(txt::MovimentoBancarioJaConferidoNaoE);
                     if (!insercao && *valor != p.valorInicial && !setup.actDespMovConf()
                         && banking::Ledger::movimentoDespesaConferido(c.db, p.codDespesa))
                         return records::Refusal(txt::MovimentoBancarioJaConferidoNaoE);
                     return records::Refusal();
                 },
             .write =
                 [&](records::DocumentContext& c) {
                     // The processing as stored under the locks.
                     documento = documentoDoPedido(c.db, pedido, *valor);
                     if (insercao) {
                         numero = c.numbering.issue(tipo, cod,
                                                    p.receita ? QStringLiteral("Receitas") : QStringLiteral("Despesas"),
                                                    !p.receita);
                         insereDocumento(c.db, session.userCode, documento, numero);
                         c.log.escreveLog((p.receita ? QStringLiteral("Numero Receita: ")
                                                     : QStringLiteral("Numero Despesa: "))
                                          + QString::number(numero));
                         c.log.escreveLog((p.receita ? QStringLiteral("Código Receita: ")
                                                     : QStringLiteral("Código Despesa: "))
                                          + QString::number(documento.codDespesa));
                     } else {
                         const std::optional<std::int64_t> guardado = alteraDocumento(c.db, session.userCode, documento);
                         if (!guardado)
                             throw records::DocumentRefused{records::Refusal(txt::DocumentoInexistente), true};
                         if (p.dataPagamentoInicial.isValid())
                             banking::Ledger::eliminarMovimentosDespesa(c.db, p.valorInicial, p.codDespesa);
                         numero = int(*guardado);
                     }
                     if (lancaMovimento(setup, pedido)) {
                         const std::vector<banking::DocumentoMovimento> documentos{
                             {tipoDocMovimento(p.receita), *valor, documento.codDespesa}};
                         r.movimento = banking::Ledger::geraMovimentoDocumentos(
                             c.db, lang, p.codConta,
                             descricaoMovimento(setup.contabilisticoBancario(), p.receita, numero, p.formaPagamento,
                                                p.nDocPagam, p.codFornecedor != 0 ? p.fornecedor : QString()),
                             p.dtPag, documentos, p.codRubrica);
                     }
                     if (insercao)
                         c.numbering.confirm(tipo, cod, numero);
                     return db::Value(documento.codDespesa);
                 }});
    } catch (const NumberingError&) {
        r.movimento.reset();
        return recusa(r, anomalyMessage(lang, session.install.supportEmail), MessageKind::Error);
    }
    if (!feito.isDone()) {
        r.movimento.reset();
        return recusa(r, feito.refusal, lang);
    }
    r.numero = numero;
    if (!insercao) {
        // An alteration numbers nothing: its log entry is the closing line.
        WorkstationLog log(session);
        log.holdSwitch(setup.writeLogs());
        log.escreveErroLog(QString());
    }

    r.desfecho = Desfecho::Gravado;
    r.codDespesa = documento.codDespesa;
    if (r.movimento && !r.movimento->ok)
        r.mensagens.push_back({t(txt::NaoFoiPossivelGravarAutomaticamenteO),
                               p.receita ? MessageKind::Warning : MessageKind::Information});
    if (insercao) {
        // "... com o nº 12": one blank before the number, whether or not the
        // text ends with one.
        QString lancada = t(p.receita ? txt::EstaReceitaFoiLancadaComO : txt::EstaDespesaFoiLancadaComO);
        if (!lancada.endsWith(QLatin1Char(' ')))
            lancada += QLatin1Char(' ');
        r.mensagens.push_back({lancada + QString::number(r.numero), MessageKind::Information});
    }
    else
        r.mensagens.push_back({t(txt::DocumentoAlterado), MessageKind::Information});
    return r;
}

} // namespace lumiro::expenses
