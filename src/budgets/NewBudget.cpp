#include "NewBudget.h"

#include "budgets/BudgetContext.h"
#include "budgets/BudgetView.h"
#include "budgets/DalOrcamento.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

namespace lumiro::budgets {

namespace {

using records::Refusal;

Creation refusedCreation(Refusal why)
{
    return {SaveOutcome::refusedWith(why), 0};
}

// The checks every creation makes before it writes.
Refusal beforeCreating(Session& session, const QString& cod, int ano, const PeriodBoxes& boxes)
{
    if (const Refusal r = rights::refusalWithout(session, rightsKey(), rights::Right::Inserir))
        return r;
    if (!readCondominium(session.db(), cod))
        return Refusal(txt::CondominioInexistente_10446);
    return checkNewBudget(session.db(), cod, ano, boxes);
}

// Inside the creation's transaction: the condominium's row held, so that
// two workstations never create the same exercise twice. True when the
// exercise is still without a budget.
bool exerciseStillFree(db::Database& db, const QString& cod, int ano)
{
    db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?") + db.dialect().forUpdate(),
                {cod});
    return !DalOrcamento::existeOrcamentos(db, cod, ano);
}

std::int64_t insertBudget(db::Database& db, const QString& cod, int ano, const PeriodBoxes& boxes, Money valProp,
                          Money valEquit, Money valFRProp, Money valFREquit)
{
    return db::insertRow(db, QStringLiteral("TOrcamento"),
                         {{QStringLiteral("CodCondominio"), cod},
                          {QStringLiteral("Periodo"), QString::number(ano)},
                          {QStringLiteral("DtInicio"), dates::readBox(boxes.inicio).value()},
                          {QStringLiteral("DtFim"), dates::readBox(boxes.fim).value()},
                          {QStringLiteral("ValProp"), valProp},
                          {QStringLiteral("ValEquit"), valEquit},
                          {QStringLiteral("ValFRProp"), valFRProp},
                          {QStringLiteral("ValFREquit"), valFREquit},
                          {QStringLiteral("ValLancado"), false}},
                         QStringLiteral("CodOrcamento"));
}

// The last step of a creation: the budget window's save of the new budget
// (its zone rows, its dates, the previous budget's end), in the creation's
// transaction.
Creation saveCreated(Session& session, db::Transaction& t, const QString& cod, int ano, std::int64_t code,
                     const PeriodBoxes& boxes, std::vector<ZoneMarks> zones)
{
    const SaveOutcome outcome = gravarDados(session, {cod, ano, code, boxes, std::move(zones)}, SaveKind::Creation);
    if (!outcome.saved())
        return {outcome, 0};
    t.commit();
    return {outcome, code};
}

// Copies the rows of a budget table to the new budget, each amount column
// multiplied by the coefficient; a Null amount is copied as 0 and a Null
// text as empty.
void copyRows(db::Database& db, const QString& table, const QStringList& columns, const QStringList& amounts,
              const QStringList& texts, const QString& order, std::int64_t from, std::int64_t to, Money k)
{
    std::vector<db::Params> rows;
    db.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE CodOrcamento = ? ORDER BY %3")
                   .arg(columns.join(QStringLiteral(", ")), table, order),
               {from}, [&](const db::Row& r) {
                   db::Params values{to};
                   for (const QString& c : columns) {
                       if (amounts.contains(c))
                           values.push_back(timesCoefficient(r.money(c), k));
                       else if (texts.contains(c))
                           values.push_back(r.text(c));
                       else
                           values.push_back(r[c]);
                   }
                   rows.push_back(std::move(values));
                   return true;
               });
    if (!rows.empty())
        db::insertRows(db, table, QStringList{QStringLiteral("CodOrcamento")} + columns, rows);
}

} // namespace

ProposedPeriod proposePeriod(db::Database& db, const QString& codCondominio, int ano)
{
    const QString cod = codCondominio.trimmed();
    const std::optional<QDate> previous = DalOrcamento::endOf(db, cod, ano - 1);
    const std::optional<QDate> next = DalOrcamento::startOf(db, cod, ano + 1);
    if (previous && next)
        return {previous->addDays(1), next->addDays(-1), true, true};
    if (previous) {
        const QDate inicio = previous->addDays(1);
        return {inicio, inicio.addMonths(12).addDays(-1), true, false};
    }
    if (next) {
        const QDate fim = next->addDays(-1);
        return {fim.addMonths(-12).addDays(1), fim, false, true};
    }
    return {QDate(ano, 1, 1), QDate(ano, 12, 31), false, false};
}

Refusal checkNewBudget(db::Database& db, const QString& codCondominio, int ano, const PeriodBoxes& boxes)
{
    const Reading<QDate> inicio = dates::readBox(boxes.inicio);
    const Reading<QDate> fim = dates::readBox(boxes.fim);
    if (!inicio || !inicio.value().isValid())
        return Refusal(txt::DatasInvalidas, DateField::Inicio);
    if (!fim || !fim.value().isValid())
        return Refusal(txt::DatasInvalidas, DateField::Fim);
    if (inicio.value() > fim.value())
        return Refusal(txt::ADataInicialNaoPodeSer, DateField::Inicio);
    if (fim.value() > longestEnd(inicio.value()))
        return Refusal(txt::ADiferencaEntreAsDatasNao, DateField::Fim);
    if (const auto previous = DalOrcamento::endOf(db, codCondominio.trimmed(), ano - 1);
        previous && *previous > inicio.value())
        return Refusal(txt::DataInvalidaInferiorADataFinal_10654, DateField::Inicio);
    return {};
}

Reading<Money> readCoefficient(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return Reading<Money>::refused(txt::OCoeficienteEDePreenchimentoObrigatorio);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    bool digit = false;
    for (const QChar c : t) {
        if (validators::isAsciiDigit(c))
            digit = true;
        else if (c != QLatin1Char(','))
            return Reading<Money>::refused(txt::ValorInvalido);
    }
    if (!digit || t.count(QLatin1Char(',')) > 1)
        return Reading<Money>::refused(txt::ValorInvalido);
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    const auto k = Money::fromDigits(false, comma < 0 ? QStringView(t) : QStringView(t).left(comma),
                                     comma < 0 ? QStringView() : QStringView(t).mid(comma + 1), 4,
                                     Money::Rounding::HalfEven);
    if (!k)
        return Reading<Money>::refused(txt::ValorInvalido);
    return *k;
}

Creation createEmpty(Session& session, const QString& codCondominio, int ano, const PeriodBoxes& boxes)
{
    const QString cod = codCondominio.trimmed();
    if (const Refusal r = beforeCreating(session, cod, ano, boxes))
        return refusedCreation(r);
    db::Database& db = session.db();
    db::Transaction t(db);
    if (!exerciseStillFree(db, cod, ano))
        return refusedCreation(Refusal(txt::JaExisteUmOrcamentoParaEste));
    const BudgetCondominium condominium = *readCondominium(db, cod);
    const std::int64_t code = insertBudget(db, cod, ano, boxes, {}, {}, {}, {});
    const MonthMask orc = periodicityMask(condominium.pagOrcamento);
    const MonthMask fr = periodicityMask(condominium.pagFR);
    std::vector<ZoneMarks> zones;
    for (const ZoneLine& z : zonesOf(db, cod))
        zones.push_back({z.codZona, z.nome, orc, fr});
    return saveCreated(session, t, cod, ano, code, boxes, std::move(zones));
}

Creation copyPrevious(Session& session, const QString& codCondominio, int ano, const PeriodBoxes& boxes,
                      Money coefficient)
{
    const QString cod = codCondominio.trimmed();
    if (const Refusal r = beforeCreating(session, cod, ano, boxes))
        return refusedCreation(r);
    db::Database& db = session.db();
    db::Transaction t(db);
    const auto previous = DalOrcamento::budgetOf(db, cod, ano - 1);
    if (!previous)
        return refusedCreation(Refusal(txt::NaoExisteOrcamentoAnterior));
    if (!exerciseStillFree(db, cod, ano))
        return refusedCreation(Refusal(txt::JaExisteUmOrcamentoParaEste));
    const Money k = coefficient;
    const std::int64_t from = previous->codOrcamento;
    const std::int64_t code = insertBudget(db, cod, ano, boxes, timesCoefficient(previous->valProp, k),
                                           timesCoefficient(previous->valEquit, k), timesCoefficient(previous->valFRProp, k),
                                           timesCoefficient(previous->valFREquit, k));
    const auto list = [](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names)
            out << QString::fromLatin1(n);
        return out;
    };
    copyRows(db, QStringLiteral("TOrcRubrica"),
             list({"CodZona", "CodRubrica", "Valor", "Pagamento", "Reparticao", "Comum", "Obs"}), list({"Valor"}),
             list({"Pagamento", "Reparticao", "Obs"}), QStringLiteral("CodOrcRubrica"), from, code, k);
    copyRows(db, QStringLiteral("TOrcZona"), list({"CodZona", "MesesOrc", "MesesFR", "PagamentoFR", "ValorFR"}),
             list({"ValorFR"}), {}, QStringLiteral("CodOrcZona"), from, code, k);
    copyRows(db, QStringLiteral("TOrcFraccao"), list({"CodZona", "CodRubrica", "CodFraccao", "Valor"}), list({"Valor"}),
             {}, QStringLiteral("CodOrcFraccao"), from, code, k);
    copyRows(db, QStringLiteral("TOrcFraccaoFR"), list({"CodZona", "CodFraccao", "Valor"}), list({"Valor"}), {},
             QStringLiteral("CodOrcFraccaoFR"), from, code, k);
    return saveCreated(session, t, cod, ano, code, boxes, {});
}

} // namespace lumiro::budgets
