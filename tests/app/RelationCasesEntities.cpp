// The relations stored by the payer, third-party and contact records, a
// contact's link to a condominium, a fraction's named rows, a
// condominium's manager and the user the settings row reminds, each written
// through the record's own save; and the values kept unique by the user and
// condominium records.
#include "RelationCases.h"

#include "condominiums/CondominiumFixtures.h"
#include "condominiums/CondominiumRecord.h"
#include "condominiums/FractionRecord.h"
#include "entities/Contacts.h"
#include "entities/Payers.h"
#include "entities/ThirdParties.h"
#include "shell/SettingsForm.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"

using namespace lumiro;
using test::races::answerOf;
using test::races::kDone;

namespace {
namespace FILE_LOCAL {

using records::Mode;
using test::relations::RelationCase;
using test::relations::UniqueCase;

// A four-character code of round `n` under `prefix`.
QString code(char prefix, int n)
{
    return QLatin1Char(prefix) + QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

// The name a named row has while it is stored (the text its box shows);
// empty once it is gone.
QString nameOf(Session& s, const char* table, const char* key, const char* column, const db::Value& k)
{
    const auto row = s.db().queryOne(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(column), QLatin1String(table), QLatin1String(key)),
        {k});
    return row ? row->text(QString::fromLatin1(column)) : QString();
}

// The payer of round `n` whose record the payer cases alter.
QString payerName(int n)
{
    return QStringLiteral("Condómino E%1").arg(n);
}

std::int64_t payerOf(Session& s, int n)
{
    return s.db().scalar(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ?"), {payerName(n)}).toInt();
}

// The payer's record as its window holds it, with one of its name boxes
// changed by `choose`.
QString payerSaved(Session& s, int n, const std::function<void(entities::PayerForm&)>& choose)
{
    entities::PayerForm f = entities::PayerRecord::show(s.db(), *entities::PayerRecord::read(s.db(), payerOf(s, n)));
    choose(f);
    return answerOf(entities::PayerRecord::save(s, Mode::Alter, f));
}

void addPayerOfRound(Session& s, int n)
{
    test::addPayer(s.db(), payerName(n));
}

// A condominium under construction of round `n`, with a zone, and a payer
// to own the fractions that do not name their owner from the round.
QString fractionCondominium(int n)
{
    return code('F', n);
}

void fractionGiven(Session& s, int n)
{
    test::addCondominium(s.db(), fractionCondominium(n), QStringLiteral("Fracções E%1").arg(n), QStringLiteral("1"));
    test::addZone(s.db(), fractionCondominium(n), QStringLiteral("Bloco"));
    test::addPayer(s.db(), QStringLiteral("Dono E%1").arg(n));
}

// A new fraction of the round's condominium, as the window checked it,
// with `name` setting the named box the case drives.
QString fractionSaved(Session& s, int n, const std::function<void(condominiums::FractionForm&)>& name)
{
    const QString condominium = fractionCondominium(n);
    condominiums::FractionForm f = condominiums::FractionRecord::cleared();
    f.codigo = QStringLiteral("1");
    f.nome = QStringLiteral("R/C");
    f.zona = {s.db().scalar(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ?"), {condominium}).toInt(),
              QStringLiteral("Bloco")};
    f.proprietario = {s.db().scalar(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ?"),
                                    {QStringLiteral("Dono E%1").arg(n)})
                          .toInt(),
                      QStringLiteral("Dono E%1").arg(n)};
    f.permilagem = QStringLiteral("100");
    name(f);
    return answerOf(condominiums::FractionRecord::save(s, condominium, Mode::Insert, f));
}

QString linked(Session& s, int n, const db::Value& contact)
{
    records::Refusal refusal;
    using Outcome = entities::ContactLinks::Outcome;
    switch (entities::ContactLinks::link(s, code('L', n), contact.toInt(), &refusal)) {
    case Outcome::Linked: return kDone;
    case Outcome::Missing: return test::races::missing(refusal.textId);
    case Outcome::AlreadyLinked:
    case Outcome::Refused: break;
    }
    return test::races::refused(refusal.textId);
}

// A condominium's record as its window saves it: a new one, with the
// manager's name in its box.
QString condominiumSaved(Session& s, const QString& code, const QString& name, const QString& manager = {})
{
    condominiums::CondominiumForm f = test::validForm(code, name);
    f.gestor = manager;
    return answerOf(condominiums::CondominiumRecord::save(s, Mode::Insert, f));
}

int countOf(db::Database& db, const char* sql, const QString& value)
{
    return int(test::countOf(db, QString::fromLatin1(sql), {value}));
}

// A user's two-digit code of round `n`, none of the fixtures' own.
QString userCode(int n)
{
    return QString::number(10 + n % 90);
}

const test::relations::Register cases(
    {},
    {
        {QStringLiteral("TPagador"), QStringLiteral("CodProcurador"), QStringLiteral("entities::PayerRecord::save"),
         addPayerOfRound,
         [](Session& s, int n, const db::Value& proxy) {
             const QString name = nameOf(s, "TProcurador", "CodProcurador", "Nome", proxy);
             return payerSaved(s, n, [&](entities::PayerForm& f) {
                 f.codProcurador = proxy.toInt();
                 f.procurador = name;
             });
         }},
        {QStringLiteral("TPagador"), QStringLiteral("CodTipo"), QStringLiteral("entities::PayerRecord::save"),
         addPayerOfRound,
         [](Session& s, int n, const db::Value& type) {
             const QString name = nameOf(s, "TTipo", "CodTipo", "Descricao", type);
             return payerSaved(s, n, [&](entities::PayerForm& f) {
                 f.codTipo = type.toInt();
                 f.tipo = name;
             });
         }},
        {QStringLiteral("TFornecedor"), QStringLiteral("CodTipo"), QStringLiteral("entities::ThirdPartyRecord::save"),
         {},
         [](Session& s, int n, const db::Value& type) {
             entities::ThirdPartyForm f;
             f.nome = QStringLiteral("Fornecedor E%1").arg(n);
             f.codTipo = type.toInt();
             f.tipo = nameOf(s, "TTipo", "CodTipo", "Descricao", type);
             return answerOf(entities::ThirdPartyRecord::save(s, Mode::Insert, f));
         }},
        {QStringLiteral("TContacto"), QStringLiteral("CodTipo"), QStringLiteral("entities::ContactRecord::save"),
         {},
         [](Session& s, int n, const db::Value& type) {
             entities::ContactForm f;
             f.nome = QStringLiteral("Contacto E%1").arg(n);
             f.codTipo = type.toInt();
             return answerOf(entities::ContactRecord::save(s, Mode::Insert, f));
         }},
        {QStringLiteral("TContCond"), QStringLiteral("CodContacto"), QStringLiteral("entities::ContactLinks::link"),
         [](Session& s, int n) {
             test::addCondominium(s.db(), code('L', n), QStringLiteral("Contactos E%1").arg(n));
         },
         linked},
        {QStringLiteral("TFraccao"), QStringLiteral("CodProprietario"), QStringLiteral("condominiums::FractionRecord::save"),
         fractionGiven,
         [](Session& s, int n, const db::Value& payer) {
             return fractionSaved(s, n, [&](condominiums::FractionForm& f) {
                 f.proprietario = {payer.toInt(), QStringLiteral("Pagador")};
             });
         }},
        {QStringLiteral("TFraccao"), QStringLiteral("CodInquilino"), QStringLiteral("condominiums::FractionRecord::save"),
         fractionGiven,
         [](Session& s, int n, const db::Value& payer) {
             return fractionSaved(s, n, [&](condominiums::FractionForm& f) {
                 f.inquilino = {payer.toInt(), QStringLiteral("Pagador")};
             });
         }},
        {QStringLiteral("TFraccao"), QStringLiteral("CodCompanhia"), QStringLiteral("condominiums::FractionRecord::save"),
         fractionGiven,
         [](Session& s, int n, const db::Value& insurer) {
             return fractionSaved(s, n, [&](condominiums::FractionForm& f) {
                 f.seguro = condominiums::Individual;
                 f.companhia = {insurer.toInt(), QStringLiteral("Companhia")};
             });
         }},
        {QStringLiteral("TFraccao"), QStringLiteral("CodEstadoContenc"),
         QStringLiteral("condominiums::FractionRecord::save"), fractionGiven,
         [](Session& s, int n, const db::Value& state) {
             return fractionSaved(s, n, [&](condominiums::FractionForm& f) {
                 f.dtInicioContenc = QStringLiteral("01-02-2024");
                 f.estadoContenc = {state.toInt(), QStringLiteral("Estado")};
             });
         }},
        // The manager's box holds the name the user had when it was picked
        // (the name the relation walk gives the user of round `n`).
        {QStringLiteral("TCondominio"), QStringLiteral("CodGestor"),
         QStringLiteral("condominiums::CondominiumRecord::save"),
         {},
         [](Session& s, int n, const db::Value&) {
             return condominiumSaved(s, code('G', n), QStringLiteral("Gerido E%1").arg(n),
                                     QStringLiteral("Utilizador %1").arg(n));
         }},
        // The user reminded of tasks without a manager, chosen by his name.
        {QStringLiteral("TSetup"), QStringLiteral("CodGestorAviso"), QStringLiteral("shell::SettingsForm::save"),
         {},
         [](Session& s, int n, const db::Value&) {
             shell::SettingsValues v = shell::SettingsForm::load(s.db());
             v.avisoAgenda = QLatin1Char('G');
             v.gestor = QStringLiteral("Utilizador %1").arg(n);
             return answerOf(shell::SettingsForm::save(s, v));
         }},
    },
    {
        {QStringLiteral("TUtilizador"), QStringLiteral("CodUtilizador"), QStringLiteral("shell::UserRecord::write"),
         {},
         [](Session& s, int n, bool second) {
             shell::UserData user;
             user.code = userCode(n);
             user.name = QStringLiteral("Utilizador E%1%2").arg(n).arg(QLatin1Char(second ? 'b' : 'a'));
             user.level = 3;
             return answerOf(shell::UserRecord::write(s, Mode::Insert, {}, user, QStringLiteral("senha"), {}));
         },
         [](db::Database& db, int n) {
             return countOf(db, "SELECT COUNT(*) FROM TUtilizador WHERE CodUtilizador = ?", userCode(n));
         }},
        {QStringLiteral("TCondominio"), QStringLiteral("CodCondominio"),
         QStringLiteral("condominiums::CondominiumRecord::save"),
         {},
         [](Session& s, int n, bool second) {
             return condominiumSaved(s, code('K', n), QStringLiteral("Código E%1%2").arg(n).arg(QLatin1Char(second ? 'b' : 'a')));
         },
         [](db::Database& db, int n) {
             return countOf(db, "SELECT COUNT(*) FROM TCondominio WHERE CodCondominio = ?", code('K', n));
         }},
        {QStringLiteral("TCondominio"), QStringLiteral("Nome"), QStringLiteral("condominiums::CondominiumRecord::save"),
         {},
         [](Session& s, int n, bool second) {
             return condominiumSaved(s, code(second ? 'M' : 'N', n), QStringLiteral("Nome E%1").arg(n));
         },
         [](db::Database& db, int n) {
             return countOf(db, "SELECT COUNT(*) FROM TCondominio WHERE Nome = ?", QStringLiteral("Nome E%1").arg(n));
         }},
    });

} // namespace FILE_LOCAL
} // namespace
