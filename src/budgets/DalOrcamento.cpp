/*
 * Answers the budget questions over TOrcamento for one condominium, with the condominium code
 * trimmed before each query. Every lookup of one exercise's budget goes through budgetOf, which
 * takes the row with the lowest CodOrcamento; datafim, codOrcamento, startOf and endOf all build
 * on it. budgets() reads the same columns into the same struct, and the in-memory budgetOf picks
 * the same row by the same rule. dataMinPossivel combines the budget's end date with the latest
 * TProcessamento and TAviso rows to find the first day not yet billed.
 */
#include "DalOrcamento.h"

#include "core/Dates.h"

namespace lumiro::budgets {

namespace {

// Adds the month's length minus one to its first day: for February 2024, 1 Feb plus 28 days gives
// 29 Feb. The month must be 1 to 12 for the first day to be a valid date.
QDate lastDayOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

QDate lastDayOfMonth(const QDate& d)
{
    return lastDayOfMonth(d.year(), d.month());
}

// Shared by both SELECTs so that budgetOfRow finds, by name, every column it reads.
const QString kBudgetColumns = QStringLiteral(
    "CodOrcamento, CodCondominio, Periodo, DtInicio, DtFim, ValLancado, ValProp, ValEquit, ValFRProp, ValFREquit");

// The braces fill Budget in the order of its members, so this list must follow that order.
DalOrcamento::Budget budgetOfRow(const db::Row& r)
{
    return {r.integer(u"CodOrcamento"), r.text(u"CodCondominio"), r.text(u"Periodo"),  r.date(u"DtInicio"),
            r.date(u"DtFim"),          r.boolean(u"ValLancado"), r.money(u"ValProp"), r.money(u"ValEquit"),
            r.money(u"ValFRProp"),     r.money(u"ValFREquit")};
}

} // namespace

std::optional<DalOrcamento::Budget> DalOrcamento::budgetOf(db::Database& db, const QString& codCondominio,
                                                           int exercicio)
{
    // ORDER BY CodOrcamento with the dialect's one-row limit returns the lowest code when several
    // rows name one exercise.
    const auto row = db.queryOne(QStringLiteral("SELECT %1 FROM TOrcamento WHERE CodCondominio = ? AND Periodo = ? "
                                                "ORDER BY CodOrcamento")
                                         .arg(kBudgetColumns)
                                     + db.dialect().limit(1),
                                 {codCondominio.trimmed(), periodo(exercicio)});
    return row ? std::optional(budgetOfRow(*row)) : std::nullopt;
}

std::vector<DalOrcamento::Budget> DalOrcamento::budgets(db::Database& db, const QString& codCondominio)
{
    const QString code = codCondominio.trimmed();
    std::vector<Budget> out;
    // A code that is empty after trimming drops both the WHERE clause and its parameter, so the
    // rows of every condominium are read.
    db.forEach(QStringLiteral("SELECT %1 FROM TOrcamento%2 ORDER BY CodCondominio, DtInicio, CodOrcamento")
                   .arg(kBudgetColumns, code.isEmpty() ? QString() : QStringLiteral(" WHERE CodCondominio = ?")),
               code.isEmpty() ? db::Params{} : db::Params{code}, [&out](const db::Row& r) {
                   out.push_back(budgetOfRow(r));
                   return true;
               });
    return out;
}

// Scans for an exact text match on periodo and keeps the lowest codOrcamento, the same choice the
// SQL ORDER BY makes. It returns nullptr when nothing matches. The pointer points into `budgets`,
// so it stays valid only while that vector is unchanged.
const DalOrcamento::Budget* DalOrcamento::budgetOf(const std::vector<Budget>& budgets, const QString& periodo)
{
    const Budget* found = nullptr;
    for (const Budget& b : budgets)
        if (b.periodo == periodo && (!found || b.codOrcamento < found->codOrcamento))
            found = &b;
    return found;
}

// Reads at most one Periodo only to learn whether any row matches.
bool DalOrcamento::existeOrcamentos(db::Database& db, const QString& codCondominio, std::optional<int> exercicio)
{
    QString sql = QStringLiteral("SELECT Periodo FROM TOrcamento WHERE CodCondominio = ?");
    db::Params params{codCondominio.trimmed()};
    if (exercicio) {
        sql += QStringLiteral(" AND Periodo = ?");
        params.push_back(periodo(*exercicio));
    }
    return db.queryOne(sql + db.dialect().limit(1), params).has_value();
}

std::int64_t DalOrcamento::codOrcamento(db::Database& db, const QString& codCondominio, int exercicio)
{
    const auto budget = budgetOf(db, codCondominio, exercicio);
    return budget ? budget->codOrcamento : 0;
}

int DalOrcamento::numOrcamentos(db::Database& db, const QString& codCondominio)
{
    return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOrcamento WHERE CodCondominio = ?"),
                         {codCondominio.trimmed()})
                   .toInt());
}

// MIN and MAX compare the text, and four-digit years sort in the same order as numbers.
QString DalOrcamento::primeiroPeriodo(db::Database& db, const QString& codCondominio)
{
    return db.scalar(QStringLiteral("SELECT MIN(Periodo) FROM TOrcamento WHERE CodCondominio = ?"),
                     {codCondominio.trimmed()})
        .toText();
}

QString DalOrcamento::ultimoPeriodo(db::Database& db, const QString& codCondominio)
{
    return db.scalar(QStringLiteral("SELECT MAX(Periodo) FROM TOrcamento WHERE CodCondominio = ?"),
                     {codCondominio.trimmed()})
        .toText();
}

QDate DalOrcamento::datafim(db::Database& db, const QString& codCondominio, int exercicio)
{
    const auto budget = budgetOf(db, codCondominio, exercicio);
    return budget ? budget->dtFim : dates::zeroDate();
}

// Updates every row of the exercise, not only the one budgetOf picks.
void DalOrcamento::updateDataFim(db::Database& db, const QDate& dtFim, const QString& codCondominio, int exercicio)
{
    db.exec(QStringLiteral("UPDATE TOrcamento SET DtFim = ? WHERE CodCondominio = ? AND Periodo = ?"),
            {dtFim, codCondominio.trimmed(), periodo(exercicio)});
}

QDate DalOrcamento::dataMinPossivel(db::Database& db, const QString& codCondominio, std::optional<int> exercicio)
{
    const QString cod = codCondominio.trimmed();
    if (!existeOrcamentos(db, cod))
        return dates::zeroDate();
    // When no exercise is given, the last exercise with a budget is taken, converted from its
    // stored text.
    const int e = exercicio ? *exercicio : ultimoPeriodo(db, cod).toInt();
    const QDate fim = datafim(db, cod, e);

    // Each step moves the day only forward, to the last day of a later
    // month, so the latest row of each kind decides.
    QDate d = dates::zeroDate();
    // One-off runs carry no month or year, so the latest one counts by its date.
    const QDate oneOff = db.scalar(QStringLiteral("SELECT MAX(Data) FROM TProcessamento WHERE Mes IS NULL AND Ano IS NULL "
                                                  "AND CodCondominio = ? AND Exercicio = ?"),
                                   {cod, periodo(e)})
                             .toDate();
    if (oneOff.isValid() && oneOff > d)
        d = lastDayOfMonth(oneOff);
    const auto periodic = db.queryOne(QStringLiteral("SELECT Ano, Mes FROM TProcessamento WHERE Mes IS NOT NULL AND Ano "
                                                     "IS NOT NULL AND CodCondominio = ? AND Exercicio = ? "
                                                     "ORDER BY Ano DESC, Mes DESC")
                                          + db.dialect().limit(1),
                                      {cod, periodo(e)});
    if (periodic) {
        const int ano = int(periodic->integer(u"Ano"));
        const int mes = int(periodic->integer(u"Mes"));
        // The candidate wins only if its month comes later than d. For example, with d at
        // 31-03-2024, the row 2024/5 moves d to 31-05-2024 and the row 2024/2 leaves it alone. The
        // 1–12 check keeps lastDayOfMonth valid.
        if (mes >= 1 && mes <= 12 && (ano > d.year() || (ano == d.year() && mes > d.month())))
            d = lastDayOfMonth(ano, mes);
    }
    // Notices are not filtered by exercise; they are only capped at the budget's end date.
    const QDate notice = db.scalar(QStringLiteral("SELECT MAX(DtEmissao) FROM TAviso WHERE CodCondominio = ? "
                                                  "AND DtEmissao <= ?"),
                                   {cod, fim})
                             .toDate();
    if (notice.isValid() && notice > d)
        d = lastDayOfMonth(notice);
    // If nothing is billed, d is still the zero date and falls back to the end. For example, with
    // an end of 31-12-2024 and billing up to May, the result is 01-06-2024; with no billing, it is
    // 01-01-2025.
    if (d > fim || d == dates::zeroDate())
        d = fim;
    return d.addDays(1);
}

std::optional<QDate> DalOrcamento::startOf(db::Database& db, const QString& codCondominio, int exercicio)
{
    const auto budget = budgetOf(db, codCondominio, exercicio);
    return budget ? std::optional<QDate>(budget->dtInicio) : std::nullopt;
}

std::optional<QDate> DalOrcamento::endOf(db::Database& db, const QString& codCondominio, int exercicio)
{
    const auto budget = budgetOf(db, codCondominio, exercicio);
    return budget ? std::optional<QDate>(budget->dtFim) : std::nullopt;
}

} // namespace lumiro::budgets
