// Saving an expense or revenue: the number of its kind, the checks that
// refuse with nothing written, the zone lines, the bank movement of a
// document paid by a form that posts by itself, and the alteration of a
// paid document; all or nothing shown by injected failures.
#include "expenses/ExpenseSave.h"

#include "ExpenseFixtures.h"
#include "../banking/BankingFixtures.h"

#include "banking/FormaPagamento.h"
#include "processing/ProcessingDeletion.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace lumiro;
using namespace lumiro::expenses;
using Desfecho = ResultadoGravacao::Desfecho;

namespace {

// Looks up the catalogue text for an id, with the second argument fixed at 0, so that each
// expected message below is compared with catalogue text rather than a typed literal.
QString t(int id)
{
    return texto(id, 0);
}

// Answers the save's questions as a user would, and keeps what was asked.
struct Utilizador {
    // The yes or no given to every question that is not about zones. It is true by default, so a
    // plain save passes a duplicate-number or reconciled-movement question.
    bool sim = true;
    // How the zone-sum question is answered. The default, Cancelar, refuses any request whose
    // marked shares do not add up to its value.
    AcertoZonas acerto = AcertoZonas::Cancelar;
    // Every question asked, in the order asked, so tests can check how many there were, their type
    // and their text.
    std::vector<Questao> perguntas{};
    // Returns a callback that captures this, so the Utilizador must outlive the grava call it is
    // handed to. Each call records the question and answers with the current sim and acerto.
    Perguntar operator()()
    {
        return [this](const Questao& q) {
            perguntas.push_back(q);
            return Resposta{sim, acerto};
        };
    }
};

// Fixture: seed builds one condominium for the 2024 exercise, and pedido and pago build requests
// against it. estadoGuardado snapshots every table a save can touch, so refusals and failures can
// be shown to write nothing.
class ExpenseSaveTest : public test::EngineTest {
protected:
    // zonas_ holds Garagem, Norte and Sul at indices 0, 1 and 2, and the grids in the tests rely
    // on that order.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        for (const char* nome : {"Garagem", "Norte", "Sul"})
            zonas_.push_back(test::addZone(db(), QStringLiteral("A1"), QString::fromLatin1(nome)));
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Limpezas Sol"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Limpeza"));
        // The processing every request names by default. Its TipoProc "O" is read back as tipoProc
        // in the numbering test.
        processamento_ = test::RowBuilder(QStringLiteral("TProcessamento"))
                             .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
                             .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                             .set(QStringLiteral("Descricao"), QStringLiteral("Orçamento 2024"))
                             .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
                             .insert(db(), QStringLiteral("CodProcessamento"));
        // The 2024 budget gives the date range the save enforces: 01-01-2024 to 31-12-2024, both
        // days included, as the checks test shows.
        test::addBudget2024(db(), QStringLiteral("A1"));
        conta_ = test::addAccount(db(), QStringLiteral("BEX"), QStringLiteral("0012345"));
        // The account linked here is conta_, which pago puts on each paid request.
        test::linkAccount(db(), QStringLiteral("A1"), conta_, true);
        test::noConfirmations(db());
        // With ContabilisticoBancario on, posted movements use the bookkeeping layout, for example
        // "D 1 - T TR-88 Limpezas Sol". ActDespMovConf on lets a reconciled movement be replaced
        // after asking; one test turns it off to see the refusal.
        SetupRow::write(db(), {{QStringLiteral("DT"), true}, {QStringLiteral("RN"), true},
                               {QStringLiteral("ContabilisticoBancario"), true},
                               {QStringLiteral("ActDespMovConf"), true}});
        test::addUser(db(), QStringLiteral("XX"), QStringLiteral("Ana"), 3);
        // All four rights flags are set under kRightsKey. SavingNeedsTheRightOfItsOperation clears
        // the last two and expects a refusal.
        test::setRights(db(), QStringLiteral("XX"), kRightsKey, 1, 1, 1, 1);
        // Saves run as XX, so the rights set above are the ones checked.
        session().userCode = QStringLiteral("XX");
    }

    // A new document of 90,00 split 60/30 over Norte and Sul, Garagem left out.
    PedidoGravacao pedido(bool receita = false) const
    {
        PedidoGravacao p;
        p.receita = receita;
        p.codCondominio = QStringLiteral("A1");
        p.exercicio = QStringLiteral("2024");
        p.codFornecedor = fornecedor_;
        p.fornecedor = QStringLiteral("Limpezas Sol");
        p.codProcessamento = processamento_;
        p.codRubrica = rubrica_;
        // Manual spreading, which leDocumento reads back as reparticao::Manual.
        p.metodo = Metodo::Manual;
        p.dtDesp = QDate(2024, 3, 10);
        p.valor = QStringLiteral("90");
        // Each grid entry gives a zone, two empty fields, a marked flag and a share as text. Only
        // Norte (60,00) and Sul (30,00) are marked, so the shares add up to the value of 90 and no
        // zone question is asked.
        p.grelha = {{zonas_[0], {}, 0, false, {}}, {zonas_[1], {}, 0, true, QStringLiteral("60,00")},
                    {zonas_[2], {}, 0, true, QStringLiteral("30,00")}};
        return p;
    }

    // The same paid by transfer TR-88 from the condominium's account.
    PedidoGravacao pago(bool receita = false, int forma = banking::forma::Transferencia) const
    {
        // The payment date is two days after the document date, so the paid-before-its-date check
        // passes. The default form, Transferencia, posts a movement by itself.
        PedidoGravacao p = pedido(receita);
        p.dtPag = QDate(2024, 3, 12);
        p.formaPagamento = forma;
        p.codConta = conta_;
        p.nDocPagam = QStringLiteral("TR-88");
        return p;
    }

    // Callers that pass their own Utilizador can inspect the questions afterwards. The
    // one-argument overload uses default answers: yes, and Cancelar for zones.
    ResultadoGravacao grava(const PedidoGravacao& p, Utilizador& u) { return ExpenseSave::grava(session(), p, u()); }
    ResultadoGravacao grava(const PedidoGravacao& p)
    {
        Utilizador u;
        return grava(p, u);
    }

    // What stays of the save: documents, lines, movements, links and counters.
    QString estadoGuardado()
    {
        // Every document, line, movement, movement link and both counters, each in a fixed order,
        // joined into one string. Equal strings before and after a call show that the call wrote
        // nothing.
        QStringList s;
        db().forEach(QStringLiteral("SELECT CodDespesa, NDespesa, NReceita, Valor, DtPag, CodRubrica FROM TDespesa "
                                    "ORDER BY CodDespesa"),
                     {}, [&](const db::Row& r) {
                         s << QStringLiteral("D%1 %2/%3 %4 %5 %6")
                                  .arg(r.integer(u"CodDespesa"))
                                  .arg(r.integer(u"NDespesa"))
                                  .arg(r.integer(u"NReceita"))
                                  .arg(r.money(u"Valor").format())
                                  .arg(r.date(u"DtPag").toString(Qt::ISODate))
                                  .arg(r.integer(u"CodRubrica"));
                         return true;
                     });
        db().forEach(QStringLiteral("SELECT CodDespesa, CodZona, Valor FROM TLinhasDespesa ORDER BY CodDespesa, CodZona"),
                     {}, [&](const db::Row& r) {
                         s << QStringLiteral("L%1 %2 %3")
                                  .arg(r.integer(u"CodDespesa"))
                                  .arg(r.integer(u"CodZona"))
                                  .arg(r.money(u"Valor").format());
                         return true;
                     });
        db().forEach(QStringLiteral("SELECT nid, Valor, DataValor, Descricao FROM contas.TMovimentos ORDER BY nid"), {},
                     [&](const db::Row& r) {
                         s << QStringLiteral("M%1 %2 %3 %4")
                                  .arg(r.integer(u"nid"))
                                  .arg(r.money(u"Valor").format())
                                  .arg(r.date(u"DataValor").toString(Qt::ISODate), r.text(u"Descricao"));
                         return true;
                     });
        db().forEach(QStringLiteral("SELECT NidMovimento, NidDocumento, TipoDoc FROM contas.TMovimentosDocumentos "
                                    "ORDER BY NidMovimento, NidDocumento"),
                     {}, [&](const db::Row& r) {
                         s << QStringLiteral("K%1 %2 %3")
                                  .arg(r.integer(u"NidMovimento"))
                                  .arg(r.integer(u"NidDocumento"))
                                  .arg(r.text(u"TipoDoc"));
                         return true;
                     });
        // The counters appear as C<NDespesa>/<NReceita>, so a counter raised and rolled back also
        // shows up.
        s << QStringLiteral("C%1/%2").arg(contador("NDespesa")).arg(contador("NReceita"));
        return s.join(QLatin1Char('\n'));
    }

    std::int64_t contador(const char* coluna)
    {
        // The column name is spliced into the SQL, so only the literal names used in this file are
        // passed.
        return db().scalar(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = 'A1'")
                               .arg(QString::fromLatin1(coluna)))
            .toInt();
    }
    void defineContador(const char* coluna, int valor)
    {
        db().exec(QStringLiteral("UPDATE TContador SET %1 = ? WHERE CodCondominio = 'A1'").arg(QString::fromLatin1(coluna)),
                  {valor});
    }
    // Inserts a stored document of 10,00 dated 2024-02-01 with the given kind, number and optional
    // supplier document number, and returns its CodDespesa.
    std::int64_t guardada(bool receita, std::int64_t numero, const QString& nDocumento = {})
    {
        return test::ExpenseRow{QStringLiteral("A1"), receita, numero, fornecedor_, rubrica_, QDate(2024, 2, 1),
                                Money::fromCents(1000), {}, {}, nDocumento}
            .insert(db());
    }
    // The movement linked to a document, as (value, value date, heading).
    std::optional<db::Row> movimentoDe(std::int64_t codDespesa)
    {
        // Follows the link table from a document to its movement. The optional is empty when no
        // movement is linked, which tests use to show that none was posted or that it was removed.
        return db().queryOne(QStringLiteral("SELECT m.nid, m.Valor, m.DataValor, m.nidRubrica, m.Descricao "
                                            "FROM contas.TMovimentos m JOIN contas.TMovimentosDocumentos d "
                                            "ON d.NidMovimento = m.nid WHERE d.NidDocumento = ?"),
                             {codDespesa});
    }

    std::vector<std::int64_t> zonas_;
    std::int64_t fornecedor_ = 0;
    std::int64_t rubrica_ = 0;
    std::int64_t processamento_ = 0;
    std::int64_t conta_ = 0;
};
// Instantiates the parameterized fixture, so each TEST_P below runs once for each parameter the
// macro supplies.
LUMIRO_BOTH_ENGINES(ExpenseSaveTest);

} // namespace

TEST_P(ExpenseSaveTest, EachKindIsNumberedByItsCounterCaughtUpWhenBehindAndRefusedWhenAhead)
{
    // A counter behind the highest stored number is raised to it first.
    for (int n = 1; n <= 4; ++n)
        guardada(false, n);
    // Four expenses are stored with numbers 1 to 4 and the counter is set to 2. The save raises
    // the counter to 4, numbers the new document 5, and leaves the counter at 5.
    defineContador("NDespesa", 2);
    ResultadoGravacao r = grava(pedido());
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.numero, 5);
    EXPECT_EQ(contador("NDespesa"), 5);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Esta despesa foi lançada com o nº 5")) << "a blank before the number";
    EXPECT_EQ(r.mensagens[0].kind, MessageKind::Information);
    const std::optional<Documento> d = leDocumento(db(), r.codDespesa);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->numero, 5);
    EXPECT_EQ(d->codProc, processamento_);
    EXPECT_EQ(d->tipoProc, QStringLiteral("O"));
    EXPECT_EQ(d->reparticao, reparticao::Manual);
    // Only the zones marked, each with its share.
    EXPECT_EQ(d->linhas, (std::vector<LinhaDespesa>{{zonas_[1], Money::fromCents(6000)},
                                                    {zonas_[2], Money::fromCents(3000)}}));

    // The first revenue: its own counter, and the number after one blank too.
    r = grava(pedido(true));
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.mensagens.at(0).texto, QStringLiteral("Esta receita foi lançada com o nº 1"));
    EXPECT_EQ(contador("NReceita"), 1);
    EXPECT_EQ(contador("NDespesa"), 5);

    // A counter ahead of the documents: the anomaly, nothing written.
    defineContador("NDespesa", 6);
    const QString antes = estadoGuardado();
    r = grava(pedido());
    EXPECT_EQ(r.desfecho, Desfecho::Recusado);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_TRUE(r.mensagens[0].texto.startsWith(t(txt::ForamDetectadasAnomaliasNosRegistosDa)));
    EXPECT_EQ(r.mensagens[0].kind, MessageKind::Error);
    EXPECT_EQ(estadoGuardado(), antes);
}

TEST_P(ExpenseSaveTest, ChecksRefuseInTheirOrderWithNothingWritten)
{
    // Taken once: every case below is refused, so the state after each one must still equal this.
    const QString antes = estadoGuardado();
    struct Case {
        const char* nome;
        std::function<void(PedidoGravacao&)> muda;
        QString mensagem;
        FocoGravacao foco = FocoGravacao::Nenhum;
    };
    // The out-of-budget message is the creation refusal, a carriage return, then the budget range
    // with both bounds.
    const QString fora = t(txt::ODocumentoNaoPodeSerCriado) + QStringLiteral("\r") + t(txt::DeveraSerEntre)
        + QStringLiteral(" 01-01-2024 e 31-12-2024");
    // Several cases break more than one field, and the expected message shows which check comes
    // first. No third party also clears the heading but reports the third party. Paid before its
    // date also clears the form but reports the date.
    const Case cases[] = {
        {"no condominium", [](PedidoGravacao& p) { p.codCondominio.clear(); p.codFornecedor = 0; },
         t(txt::InsiraOCondominio)},
        {"no third party", [](PedidoGravacao& p) { p.codFornecedor = 0; p.codRubrica = 0; }, t(txt::InsiraOTerceiro)},
        {"no processing", [](PedidoGravacao& p) { p.codProcessamento.reset(); }, t(txt::InsiraOProcessamento)},
        {"no heading", [](PedidoGravacao& p) { p.codRubrica = 0; }, t(txt::InsiraARubrica)},
        {"paid before its date", [](PedidoGravacao& p) { p.dtPag = p.dtDesp.addDays(-1); p.formaPagamento = 0; },
         t(txt::ADataDePagamentoNaoPode_10063)},
        {"posting form without account",
         [](PedidoGravacao& p) { p.dtPag = p.dtDesp; p.formaPagamento = banking::forma::Transferencia; },
         t(txt::PorFavorInsiraAContaBancaria)},
        {"a closed exercise", [](PedidoGravacao& p) { p.exercicio = QStringLiteral("2023"); },
         t(txt::SoPoderaEfectuarAlteracoesSeO_12031) + QStringLiteral("\n") + t(txt::SePretendeEfectuarOPagamentoDa)},
        {"no value", [](PedidoGravacao& p) { p.valor = QStringLiteral(" "); }, t(txt::ValorErrado),
         FocoGravacao::Valor},
        {"zones not adding up, cancelled", [](PedidoGravacao& p) { p.valor = QStringLiteral("91"); },
         t(txt::DocumentoNaoLancado)},
        {"paid without a form", [](PedidoGravacao& p) { p.dtPag = p.dtDesp; }, t(txt::PorFavorInsiraOModoDe)},
        {"no document date", [](PedidoGravacao& p) { p.dtDesp = {}; }, t(txt::CondominioExercicioTerceiroDataDaDespesa)},
        {"a day before the budget", [](PedidoGravacao& p) { p.dtDesp = QDate(2023, 12, 31); }, fora,
         FocoGravacao::DataDocumento},
        {"a day after the budget", [](PedidoGravacao& p) { p.dtDesp = QDate(2025, 1, 1); }, fora,
         FocoGravacao::DataDocumento},
    };
    for (const Case& c : cases) {
        PedidoGravacao p = pedido();
        c.muda(p);
        const ResultadoGravacao r = grava(p);
        EXPECT_EQ(r.desfecho, Desfecho::Recusado) << c.nome;
        ASSERT_EQ(r.mensagens.size(), 1u) << c.nome;
        EXPECT_EQ(r.mensagens[0].texto, c.mensagem) << c.nome;
        EXPECT_EQ(r.foco, c.foco) << c.nome;
        EXPECT_EQ(estadoGuardado(), antes) << c.nome;
    }
    // A revenue's exercise message and required fields are its own.
    PedidoGravacao p = pedido(true);
    // A revenue in an exercise other than 2024 gets the receipt wording instead of the payment
    // wording used for an expense in 2023.
    p.exercicio = QStringLiteral("2025");
    EXPECT_EQ(grava(p).mensagens.at(0).texto, t(txt::SoPoderaEfectuarAlteracoesSeO_12262) + QStringLiteral("\n")
                                                  + t(txt::SePretendeEfectuarORecebimentoDa));
    p = pedido(true);
    p.dtDesp = {};
    EXPECT_EQ(grava(p).mensagens.at(0).texto, QStringLiteral("Condomínio, exercício, terceiro, data da receita, valor, "
                                                             "processamento e rubrica são campos de preenchimento "
                                                             "obrigatório."));
    // The first and the last day of the budget are in it.
    for (const QDate& dia : {QDate(2024, 1, 1), QDate(2024, 12, 31)}) {
        p = pedido();
        p.dtDesp = dia;
        EXPECT_TRUE(grava(p).gravado()) << dia.toString().toStdString();
    }
}

TEST_P(ExpenseSaveTest, TheZoneSumCheckCorrectsTheValueOrTheFirstZoneOrCancels)
{
    // Three zones by per-mille: 0,10 split 0,05 + 0,03 + 0,03.
    PedidoGravacao p = pedido();
    // The shares 0,05 + 0,03 + 0,03 add up to 0,11, one cent over the value of 0,10, so the zone
    // question is asked and quotes the sum "(0,11)".
    p.valor = QStringLiteral("0,10");
    p.grelha = {{zonas_[0], {}, 0, true, QStringLiteral("0,05")},
                {zonas_[1], {}, 0, true, QStringLiteral("0,03")},
                {zonas_[2], {}, 0, true, QStringLiteral("0,03")}};

    Utilizador u;
    u.acerto = AcertoZonas::Cancelar;
    const QString antes = estadoGuardado();
    ResultadoGravacao r = grava(p, u);
    ASSERT_EQ(u.perguntas.size(), 1u);
    EXPECT_EQ(u.perguntas[0].tipo, Questao::Tipo::Reparticao);
    EXPECT_TRUE(u.perguntas[0].texto.contains(QStringLiteral("(0,11)")));
    EXPECT_EQ(r.mensagens.at(0).texto, t(txt::DocumentoNaoLancado));
    EXPECT_EQ(estadoGuardado(), antes);

    // ActZonas takes the cent off the first marked zone, 0,05 to 0,04, so the zones add up to 0,10
    // and the value stays 0,10.
    u.acerto = AcertoZonas::ActZonas;
    r = grava(p, u);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.grelha[0].valor, QStringLiteral("0,04"));
    EXPECT_EQ(leDocumento(db(), r.codDespesa)->linhas.front().valor, Money::fromCents(4));
    EXPECT_EQ(leDocumento(db(), r.codDespesa)->valor, Money::fromCents(10));

    // ActTotal keeps the shares and raises the value to their sum, 0,11.
    u.acerto = AcertoZonas::ActTotal;
    r = grava(p, u);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.valor, QStringLiteral("0,11"));
    EXPECT_EQ(leDocumento(db(), r.codDespesa)->valor, Money::fromCents(11));

    // A zone chosen without a share is stored with 0.
    p = pedido();
    p.valor = QStringLiteral("90");
    // Garagem is marked with no share, which is read as 0. The shares 0 + 60 + 30 still match 90,
    // so no zone question is asked and three lines are stored.
    p.grelha[0].marcada = true;
    p.grelha[0].valor.clear();
    r = grava(p, u);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(leDocumento(db(), r.codDespesa)->linhas.size(), 3u);
    EXPECT_TRUE(leDocumento(db(), r.codDespesa)->linhas.front().valor.isZero());
}

TEST_P(ExpenseSaveTest, TheSameSupplierNumberInTheExerciseIsAskedAboutWhateverTheKind)
{
    // The existing document with F-100 is a revenue, while the new one is an expense. The new
    // number has blanks around it, and the question is still asked, so the comparison ignores both
    // the kind and the blanks.
    guardada(true, 1, QStringLiteral("F-100"));
    PedidoGravacao p = pedido();
    p.nDocumento = QStringLiteral(" F-100 ");
    Utilizador u;
    u.sim = false;
    const QString antes = estadoGuardado();
    ResultadoGravacao r = grava(p, u);
    ASSERT_EQ(u.perguntas.size(), 1u);
    EXPECT_EQ(u.perguntas[0].tipo, Questao::Tipo::DocumentoRepetido);
    EXPECT_EQ(u.perguntas[0].texto, t(txt::JaExisteUmDocumentoComEste));
    EXPECT_EQ(r.desfecho, Desfecho::Recusado);
    // Answering No refuses the save without any message; the question itself was the notice.
    EXPECT_TRUE(r.mensagens.empty());
    EXPECT_EQ(estadoGuardado(), antes);
    u.sim = true;
    EXPECT_TRUE(grava(p, u).gravado());
    // Another number is not asked about.
    u.perguntas.clear();
    p.nDocumento = QStringLiteral("F-101");
    EXPECT_TRUE(grava(p, u).gravado());
    EXPECT_TRUE(u.perguntas.empty());
}

TEST_P(ExpenseSaveTest, MovementDescriptionsFollowTheBookkeepingLayout)
{
    struct Case {
        bool contabilistico;
        bool receita;
        std::int64_t numero;
        QString pagamento;
        QString esperado;
    };
    const QString sol = QStringLiteral("Limpezas Sol");
    // The spacing of each expected text is pinned character by character, including the joins
    // between the payment reference and the name. Any change to the layout shows up here.
    const Case cases[] = {
        {true, false, 31, QStringLiteral("TR-88"), QStringLiteral("D 31 - T TR-88 Limpezas Sol")},
        {true, true, 4, QStringLiteral("TR-88"), QStringLiteral("RE 4 - T TR-88Limpezas Sol")},
        {false, false, 31, QStringLiteral("TR-88"), QStringLiteral("T TR-88 - D 31  Limpezas Sol")},
        {false, true, 4, QStringLiteral("TR-88"), QStringLiteral("T TR-88 - RE 4 Limpezas Sol")},
        {true, false, 31, QString(), QStringLiteral("D 31 -  Limpezas Sol")},
        {false, false, 31, QString(), QStringLiteral("D 31  Limpezas Sol")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpenseSave::descricaoMovimento(c.contabilistico, c.receita, c.numero,
                                                  banking::forma::Transferencia, c.pagamento, sol),
                  c.esperado);
    // Cut to what a movement holds.
    EXPECT_EQ(ExpenseSave::descricaoMovimento(true, false, 1, banking::forma::Cheque, QStringLiteral("5521"),
                                              QString(60, QLatin1Char('x')))
                  .size(),
              banking::kDescricaoMax);
}

TEST_P(ExpenseSaveTest, APaidDocumentPostsItsMovementWhenItsFormPostsByItself)
{
    // An expense by transfer: minus its value, under its heading.
    ResultadoGravacao r = grava(pago());
    ASSERT_TRUE(r.gravado());
    ASSERT_TRUE(r.movimento && r.movimento->ok);
    std::optional<db::Row> m = movimentoDe(r.codDespesa);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->money(u"Valor"), -Money::fromCents(9000));
    EXPECT_EQ(m->integer(u"nidRubrica"), rubrica_);
    EXPECT_EQ(m->text(u"Descricao"), QStringLiteral("D 1 - T TR-88 Limpezas Sol"));

    // A revenue by cash: plus its value.
    r = grava(pago(true, banking::forma::Numerario));
    ASSERT_TRUE(r.gravado());
    m = movimentoDe(r.codDespesa);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->money(u"Valor"), Money::fromCents(9000));

    // A form whose switch is off: paid, no movement, no account needed.
    PedidoGravacao p = pago(false, banking::forma::Cheque);
    p.codConta = 0;
    r = grava(p);
    ASSERT_TRUE(r.gravado());
    EXPECT_FALSE(r.movimento);
    EXPECT_FALSE(movimentoDe(r.codDespesa));
    EXPECT_EQ(leDocumento(db(), r.codDespesa)->formPagam, QStringLiteral("C"));
}

TEST_P(ExpenseSaveTest, AFailingMovementLeavesTheDocumentSavedWithoutIt)
{
    // Inserts into the movements table are made to fail, so only the automatic posting fails.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("contas.TMovimentos"));
    ResultadoGravacao r = grava(pago());
    ASSERT_TRUE(r.gravado());
    // The document is kept with its two lines, Norte and Sul. Two messages come back; for an
    // expense the first is the information that the movement could not be posted.
    ASSERT_EQ(r.mensagens.size(), 2u);
    EXPECT_EQ(r.mensagens[0].texto, t(txt::NaoFoiPossivelGravarAutomaticamenteO));
    EXPECT_EQ(r.mensagens[0].kind, MessageKind::Information);
    EXPECT_FALSE(movimentoDe(r.codDespesa));
    EXPECT_EQ(leDocumento(db(), r.codDespesa)->linhas.size(), 2u);
    // For a revenue, the same first message comes as a warning.
    r = grava(pago(true, banking::forma::Numerario));
    EXPECT_EQ(r.mensagens.at(0).kind, MessageKind::Warning);
}

TEST_P(ExpenseSaveTest, AFailureWhileWritingLeavesNothing)
{
    // A new document: the row, its number and its lines go together.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TLinhasDespesa"));
    const QString vazio = estadoGuardado();
    EXPECT_ANY_THROW(grava(pago()));
    EXPECT_EQ(estadoGuardado(), vazio);
    // The lines must be writable again for the paid document below to be saved.
    test::stopFailing(db(), QStringLiteral("TLinhasDespesa"));

    // An alteration of a paid, posted document: the old movement, the row
    // and the lines stay as they were.
    ResultadoGravacao r = grava(pago());
    ASSERT_TRUE(r.gravado());
    const QString antes = estadoGuardado();
    PedidoGravacao p = pago();
    p.modo = records::Mode::Alter;
    p.codDespesa = r.codDespesa;
    // valorInicial and dataPagamentoInicial describe the stored document as it was before this
    // alteration.
    p.valorInicial = Money::fromCents(9000);
    p.dataPagamentoInicial = p.dtPag;
    p.valor = QStringLiteral("100");
    // 70 + 30 = 100 keeps the grid balanced, so the failure comes from writing lines, not from the
    // zone check.
    p.grelha[1].valor = QStringLiteral("70,00");
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TLinhasDespesa"));
    EXPECT_ANY_THROW(grava(p));
    EXPECT_EQ(estadoGuardado(), antes);
}

TEST_P(ExpenseSaveTest, AlteringAPaidDocumentPostsItAgainAfterAskingWhenReconciled)
{
    ResultadoGravacao r = grava(pago());
    ASSERT_TRUE(r.gravado());
    const std::int64_t cod = r.codDespesa;
    const std::int64_t primeiro = movimentoDe(cod)->integer(u"nid");
    PedidoGravacao p = pago();
    p.modo = records::Mode::Alter;
    p.codDespesa = cod;
    p.valorInicial = Money::fromCents(9000);
    p.dataPagamentoInicial = p.dtPag;

    // Nothing changed: the old movement goes, a new one is written.
    r = grava(p);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.mensagens.at(0).texto, t(txt::DocumentoAlterado));
    std::optional<db::Row> m = movimentoDe(cod);
    ASSERT_TRUE(m);
    EXPECT_NE(m->integer(u"nid"), primeiro);
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 1);

    // Reconciled: asked first; No changes nothing.
    db().exec(QStringLiteral("UPDATE contas.TMovimentos SET DataValor = ?"), {QDate(2024, 3, 15)});
    Utilizador u;
    u.sim = false;
    p.valor = QStringLiteral("100");
    p.grelha[1].valor = QStringLiteral("70,00");
    const QString antes = estadoGuardado();
    r = grava(p, u);
    EXPECT_EQ(r.desfecho, Desfecho::Recusado);
    ASSERT_EQ(u.perguntas.size(), 1u);
    EXPECT_EQ(u.perguntas[0].tipo, Questao::Tipo::MovimentoConferido);
    // There is one document on the movement, so the question omits the sentence about other
    // documents linked to it.
    EXPECT_EQ(u.perguntas[0].texto, ExpenseSave::perguntaConferido(1, 0));
    EXPECT_FALSE(u.perguntas[0].texto.contains(t(txt::ExistemOutrasDespesasAssociadasAo)));
    EXPECT_EQ(estadoGuardado(), antes);

    // With the switch off a changed value on a reconciled movement is refused.
    SetupRow::write(db(), {{QStringLiteral("ActDespMovConf"), false}});
    u.perguntas.clear();
    r = grava(p, u);
    EXPECT_EQ(r.mensagens.at(0).texto, t(txt::MovimentoBancarioJaConferidoNaoE));
    EXPECT_TRUE(u.perguntas.empty());
    EXPECT_EQ(estadoGuardado(), antes);
    SetupRow::write(db(), {{QStringLiteral("ActDespMovConf"), true}});

    // Yes: the new value is posted, not reconciled.
    u.sim = true;
    r = grava(p, u);
    ASSERT_TRUE(r.gravado());
    m = movimentoDe(cod);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->money(u"Valor"), -Money::fromCents(10000));
    // The replacement movement carries the new value, minus 100,00, and has no value date, so it
    // is not reconciled.
    EXPECT_TRUE((*m)[u"DataValor"].isNull());

    // The payment date cleared: the movement goes, the document is open.
    p.valorInicial = Money::fromCents(10000);
    p.dtPag = {};
    r = grava(p);
    ASSERT_TRUE(r.gravado());
    EXPECT_FALSE(movimentoDe(cod));
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 0);
    EXPECT_EQ(estadoDocumento(db(), cod), Estado::Aberto);
}

TEST_P(ExpenseSaveTest, AStoredDocumentOfAClosedExerciseIsOnlyPrintedFromThePrintPanels)
{
    const std::int64_t cod = guardada(false, 1);
    PedidoGravacao p = pedido();
    p.modo = records::Mode::Alter;
    p.codDespesa = cod;
    // The stored document is altered under the closed exercise 2023. As a save it is refused with
    // information only.
    p.exercicio = QStringLiteral("2023");
    p.valor = QStringLiteral("10");
    const QString antes = estadoGuardado();
    ResultadoGravacao r = grava(p);
    EXPECT_EQ(r.desfecho, Desfecho::Recusado);
    EXPECT_EQ(r.mensagens.at(0).kind, MessageKind::Information);
    // From a print panel the same request is answered with Impresso and the stored code, without
    // messages and without any write.
    p.modoImpressao = true;
    r = grava(p);
    EXPECT_EQ(r.desfecho, Desfecho::Impresso);
    EXPECT_EQ(r.codDespesa, cod);
    EXPECT_TRUE(r.mensagens.empty());
    EXPECT_EQ(estadoGuardado(), antes);
}

TEST_P(ExpenseSaveTest, AnAlterationOfADocumentGoneMeanwhileIsRefused)
{
    const std::int64_t cod = guardada(false, 1);
    // The row is deleted directly to stand for another station removing it before this alteration.
    db().exec(QStringLiteral("DELETE FROM TDespesa WHERE CodDespesa = ?"), {cod});
    PedidoGravacao p = pedido();
    p.modo = records::Mode::Alter;
    p.codDespesa = cod;
    const ResultadoGravacao r = grava(p);
    EXPECT_EQ(r.desfecho, Desfecho::Recusado);
    EXPECT_EQ(r.mensagens.at(0).texto, t(txt::DocumentoInexistente));
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TLinhasDespesa")), 0);
}

TEST_P(ExpenseSaveTest, SavingNeedsTheRightOfItsOperation)
{
    // With the last two flags cleared, the save is refused with a single message.
    test::setRights(db(), QStringLiteral("XX"), kRightsKey, 1, 1, 0, 0);
    const QString antes = estadoGuardado();
    const ResultadoGravacao r = grava(pedido());
    EXPECT_EQ(r.desfecho, Desfecho::Recusado);
    EXPECT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(estadoGuardado(), antes);
}

// Two workstations: one saves a new expense of a processing while the other
// deletes that processing with its documents. Whichever holds the
// condominium first, the other waits: the expense is deleted with the
// processing, or saved after it without one; never left naming a processing
// that is gone.
TEST_P(ExpenseSaveTest, AnExpenseSavedWhileItsProcessingIsDeletedIsNeverLeftNamingIt)
{
    enum class First { Save, Deletion };
    // The deletion needs the Processamento rights as well.
    test::setRights(db(), QStringLiteral("XX"), QStringLiteral("Processamento"), 1, 1, 1, 1);
    // Both stations open the same data folder as the same user, so only the condominium lock
    // orders them.
    auto a = test::workstation(folder(), QStringLiteral("XX"));
    auto b = test::workstation(folder(), QStringLiteral("XX"));
    for (const First first : {First::Save, First::Deletion}) {
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE((first == First::Save ? "save first, round " : "deletion first, round ") + std::to_string(round));
            // A fresh processing each round, so every round deletes a processing that has just
            // been created.
            const std::int64_t codProc = test::RowBuilder(QStringLiteral("TProcessamento"))
                                                .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
                                                .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                                                .set(QStringLiteral("TipoProc"), QStringLiteral("P"))
                                                .insert(db(), QStringLiteral("CodProcessamento"));
            PedidoGravacao p = pedido();
            p.codProcessamento = codProc;
            const auto save = [&](Session& s) {
                Utilizador u;
                return ExpenseSave::grava(s, p, u());
            };
            const auto remove = [&](Session& s) {
                // Every deletion question is answered yes, so the deletion always proceeds.
                return processing::ProcessingDeletion(s).eliminarProcessamentoPontual(
                    codProc, [](const processing::DeletionQuestion&) { return true; }, {});
            };
            ResultadoGravacao saved;
            processing::DeletionResult deleted;
            // The flag decides which of the two operations is started first. Both must finish
            // successfully either way.
            std::tie(saved, deleted) = test::raceEitherWay(first == First::Save, a, b, save, remove);
            EXPECT_TRUE(saved.gravado());
            EXPECT_TRUE(deleted.deleted);
            EXPECT_FALSE(deleted.failure);
            const std::int64_t left = test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE CodDespesa = ?"),
                                                    {saved.codDespesa});
            if (first == First::Save)
                EXPECT_EQ(left, 0); // deleted with its processing
            else
                EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE CodDespesa = ? AND CodProc = 0"),
                                        {saved.codDespesa}),
                          1); // saved after it, naming none
            // The invariant checked in every round: no expense names a processing that no longer
            // exists.
            EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa d WHERE d.CodProc <> 0 AND NOT EXISTS "
                                                         "(SELECT 1 FROM TProcessamento p WHERE p.CodProcessamento = d.CodProc)")),
                      0);
        }
    }
}
