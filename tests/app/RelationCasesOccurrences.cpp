// The relations of the occurrences, their equipment and the agenda, and of
// a budget's headings and the condominiums' policies, driven through their
// records' own saves: an occurrence naming its reporter (a payer or a
// contact), third party, item, types and the user who wrote it; an item
// naming its third party and type; a task naming its action and its user; a
// policy naming its insurer; a budget naming a heading. And the item's code,
// which one item holds.
#include "RelationCases.h"

#include "budgets/BudgetHeadings.h"
#include "budgets/Policies.h"
#include "budgets/ZoneSplit.h"
#include "core/Money.h"
#include "occurrences/AgendaTask.h"
#include "occurrences/Equipment.h"
#include "occurrences/OccurrenceRecord.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"

#include <functional>

using namespace lumiro;
using records::Mode;
using test::races::answerOf;
using test::relations::RelationCase;
using test::relations::UniqueCase;

namespace {

using occurrences::OccurrenceForm;
using occurrences::OccurrenceRecord;
using occurrences::Reporter;

const QDateTime kNow{QDate(2025, 6, 10), QTime(14, 30)};

QString named(const char* what, int n)
{
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(what)).arg(n);
}

// The round's condominium: "O" and the round.
QString condominiumCode(int n)
{
    return QStringLiteral("O%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

QString condominiumName(int n)
{
    return named("Pátio", n);
}

QString condominiumBox(int n)
{
    return condominiumCode(n) + QStringLiteral(" - ") + condominiumName(n);
}

// What a round's writes name besides the row under test: an active
// condominium with one zone, a fraction without owner or tenant and a
// budget; an occurrence type, a contact, an equipment type and an action of
// the round's names.
void roundRows(Session& s, int n)
{
    db::Database& db = s.db();
    const QString code = condominiumCode(n);
    test::addCondominium(db, code, condominiumName(n));
    const db::Value weight(*Money::parse(QStringLiteral("1000")));
    const std::int64_t zone = test::addZone(db, code, {.nome = named("Bloco", n), .permilagem = weight, .nFraccoes = 1});
    test::addFraction(db, code, {.codigo = QStringLiteral("0001"), .zona = zone, .permilagem = weight});
    test::addBudget(db, code, {.periodo = QStringLiteral("2025"), .inicio = QDate(2025, 1, 1), .fim = QDate(2025, 12, 31)});
    test::RowBuilder(QStringLiteral("TTipoOcorrencia"))
        .set(QStringLiteral("Descricao"), named("Avaria", n))
        .insert(db, QStringLiteral("idTipoOcorrencia"));
    test::RowBuilder(QStringLiteral("TContacto"))
        .set(QStringLiteral("Nome"), named("Porteiro", n))
        .insert(db, QStringLiteral("CodContacto"));
    test::RowBuilder(QStringLiteral("TTipoEquipamento"))
        .set(QStringLiteral("Descricao"), named("Bomba", n))
        .insert(db, QStringLiteral("idTipoEquipamento"));
    test::RowBuilder(QStringLiteral("TAccao"))
        .set(QStringLiteral("Descricao"), named("Reunião", n))
        .insert(db, QStringLiteral("CodAccao"));
}

// Runs its step when it goes out of scope, also when the write throws.
struct Afterwards {
    std::function<void()> step;
    ~Afterwards() { step(); }
};

// An occurrence of the round's condominium, reported by its contact, of its
// type: each case names its own row instead.
OccurrenceForm occurrence(int n)
{
    OccurrenceForm f = OccurrenceRecord::empty(kNow);
    f.condominio = condominiumBox(n);
    f.reporter = Reporter::Contact;
    f.filtraCondominio = false;
    f.contacto = named("Porteiro", n);
    f.tipo = named("Avaria", n);
    return f;
}

QString inserted(Session& s, const OccurrenceForm& f)
{
    return answerOf(OccurrenceRecord::save(s, Mode::Insert, f));
}

// An occurrence naming a row of the named kind (of `kind`'s table, where the
// column names more than one), as `name` puts it in its box.
RelationCase occurrenceNaming(const char* column, const std::function<void(OccurrenceForm&, int, const db::Value&)>& name,
                              const char* kind = "")
{
    return {QStringLiteral("TOcorrencia"), QString::fromLatin1(column), QStringLiteral("occurrences::OccurrenceRecord::save"),
            roundRows,
            [name](Session& s, int n, const db::Value& key) {
                OccurrenceForm f = occurrence(n);
                name(f, n, key);
                return inserted(s, f);
            },
            QString::fromLatin1(kind)};
}

occurrences::EquipmentForm item(int n, const QString& code)
{
    occurrences::EquipmentForm f = occurrences::EquipmentRecord::empty(kNow.date());
    f.codigo = code;
    f.nome = named("Bomba de água", n);
    f.tipo = named("Bomba", n);
    f.condominio = condominiumBox(n);
    return f;
}

occurrences::TaskForm task(int n)
{
    occurrences::TaskForm f = occurrences::TaskRecord::empty(kNow.date());
    f.accao = named("Reunião", n);
    return f;
}

const test::relations::Register cases(
    {},
    {
        // The record offers a condominium's owners and tenants: the payer
        // rents the round's fraction while he reports, and has left it by
        // the time he is deleted.
        {QStringLiteral("TOcorrencia"), QStringLiteral("CodContacto"), QStringLiteral("occurrences::OccurrenceRecord::save"),
         roundRows,
         [](Session& s, int n, const db::Value& payer) {
             const QString tenant = QStringLiteral("UPDATE TFraccao SET CodInquilino = ? WHERE CodCondominio = ?");
             s.db().exec(tenant, {payer, condominiumCode(n)});
             const Afterwards left{[&] { s.db().exec(tenant, {0, condominiumCode(n)}); }};
             OccurrenceForm f = occurrence(n);
             f.reporter = Reporter::Payer;
             f.filtraCondominio = true;
             f.codContacto = payer.toInt();
             f.contacto = named("Pagador", n);
             return inserted(s, f);
         },
         QStringLiteral("TPagador")},
        occurrenceNaming("CodContacto",
                         [](OccurrenceForm& f, int n, const db::Value& contact) {
                             f.codContacto = contact.toInt();
                             f.contacto = named("Contacto", n);
                         },
                         "TContacto"),
        occurrenceNaming("CodFornecedor",
                         [](OccurrenceForm& f, int n, const db::Value& thirdParty) {
                             f.codFornecedor = thirdParty.toInt();
                             f.fornecedor = named("Terceiro", n);
                         }),
        // An occurrence of the item's condominium; the round's, once the
        // item is gone.
        {QStringLiteral("TOcorrencia"), QStringLiteral("CodEquipamento"),
         QStringLiteral("occurrences::OccurrenceRecord::save"), roundRows,
         [](Session& s, int n, const db::Value& code) {
             OccurrenceForm f = occurrence(n);
             if (const auto of = s.db().queryOne(QStringLiteral("SELECT c.CodCondominio, c.Nome FROM TEquipamento e "
                                                                "INNER JOIN TCondominio c ON c.CodCondominio = e.CodCondominio "
                                                                "WHERE e.CodEquipamento = ?"),
                                                 {code}))
                 f.condominio = of->text(u"CodCondominio").trimmed() + QStringLiteral(" - ") + of->text(u"Nome");
             f.codEquipamento = code.toText();
             f.equipamento = named("Elevador", n);
             return inserted(s, f);
         }},
        occurrenceNaming("idTipoOcorrencia",
                         [](OccurrenceForm& f, int n, const db::Value& type) {
                             f.idTipo = type.toInt();
                             f.tipo = named("Ocorrência", n);
                         }),
        occurrenceNaming("idTipoIntervencao",
                         [](OccurrenceForm& f, int n, const db::Value& type) {
                             f.idTipoIntervencao = type.toInt();
                             f.tipoIntervencao = named("Intervenção", n);
                         }),
        // The user who writes the occurrence is the workstation's: his
        // rights as the workstation read them before another deleted him.
        {QStringLiteral("TOcorrencia"), QStringLiteral("CodUtilizador"),
         QStringLiteral("occurrences::OccurrenceRecord::save"), roundRows,
         [](Session& s, int n, const db::Value& user) {
             test::setRights(s.db(), user.toText(), OccurrenceRecord::rightsKey(), 1, 1, 1, 1);
             const QString own = s.userCode;
             s.userCode = user.toText();
             const Afterwards back{[&] { s.userCode = own; }};
             return inserted(s, occurrence(n));
         }},
        {QStringLiteral("TEquipamento"), QStringLiteral("CodFornecedor"), QStringLiteral("occurrences::EquipmentRecord::save"),
         roundRows,
         [](Session& s, int n, const db::Value& thirdParty) {
             occurrences::EquipmentForm f = item(n, QStringLiteral("EF%1").arg(n));
             f.codFornecedor = thirdParty.toInt();
             f.fornecedor = named("Terceiro", n);
             return answerOf(occurrences::EquipmentRecord::save(s, Mode::Insert, f));
         }},
        {QStringLiteral("TEquipamento"), QStringLiteral("idTipoEquipamento"),
         QStringLiteral("occurrences::EquipmentRecord::save"), roundRows,
         [](Session& s, int n, const db::Value& type) {
             occurrences::EquipmentForm f = item(n, QStringLiteral("ET%1").arg(n));
             f.idTipo = type.toInt();
             f.tipo = named("Equipamento", n);
             return answerOf(occurrences::EquipmentRecord::save(s, Mode::Insert, f));
         }},
        {QStringLiteral("TAgenda"), QStringLiteral("CodAccao"), QStringLiteral("occurrences::TaskRecord::save"), roundRows,
         [](Session& s, int n, const db::Value& action) {
             occurrences::TaskForm f = task(n);
             f.codAccao = action.toInt();
             f.accao = named("Acção", n);
             return answerOf(occurrences::TaskRecord::save(s, Mode::Insert, f));
         }},
        {QStringLiteral("TAgenda"), QStringLiteral("CodGestor"), QStringLiteral("occurrences::TaskRecord::save"), roundRows,
         [](Session& s, int n, const db::Value& user) {
             occurrences::TaskForm f = task(n);
             f.gestor = user.toText();
             return answerOf(occurrences::TaskRecord::save(s, Mode::Insert, f));
         }},
        // A policy written from the list, of the round's condominium.
        {QStringLiteral("TSeguro"), QStringLiteral("CodCompanhia"), QStringLiteral("budgets::Policies::save"), roundRows,
         [](Session& s, int n, const db::Value&) {
             budgets::PolicyForm f;
             f.companhia = named("Companhia", n);
             f.condominio = condominiumName(n);
             f.nApolice = QStringLiteral("AP-%1").arg(n);
             f.dtInicio = QStringLiteral("01-01-2025");
             f.dtFim = QStringLiteral("31-12-2025");
             return answerOf(budgets::Policies::save(s, Mode::Insert, 0, f));
         }},
        // The heading budgeted in the round's budget, all of it in its one zone.
        {QStringLiteral("TOrcRubrica"), QStringLiteral("CodRubrica"), QStringLiteral("budgets::gravarRubrica"), roundRows,
         [](Session& s, int n, const db::Value& heading) {
             const QString code = condominiumCode(n);
             const std::int64_t budget =
                 s.db().scalar(QStringLiteral("SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = ?"), {code}).toInt();
             budgets::HeadingForm f;
             f.codRubrica = heading.toInt();
             f.nome = named("Rubrica", n);
             f.valor = QStringLiteral("120");
             f.cells = {QStringLiteral("120")};
             return answerOf(budgets::gravarRubrica(s, budget, code, f, budgets::splitZones(s.db(), code), false));
         }},
    },
    {
        // Two items saved under one code, each with a name of its own.
        {QStringLiteral("TEquipamento"), QStringLiteral("CodEquipamento"), QStringLiteral("occurrences::EquipmentRecord::save"),
         roundRows,
         [](Session& s, int n, bool second) {
             occurrences::EquipmentForm f = item(n, QStringLiteral("EU%1").arg(n));
             f.nome = named(second ? "Bomba B" : "Bomba A", n);
             return answerOf(occurrences::EquipmentRecord::save(s, Mode::Insert, f));
         },
         [](db::Database& db, int n) {
             return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TEquipamento WHERE CodEquipamento = ?"),
                                  {QStringLiteral("EU%1").arg(n)})
                            .toInt());
         }},
    });

} // namespace
