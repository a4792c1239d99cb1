/*
 * Lists an account's unreconciled movements for the reconciliation grid, checks the days typed
 * against a statement month and year, and writes them as value dates. abertos feeds gridRow, whose
 * blank third column is where the day is typed. confere takes those rows back as entries with mes
 * and ano, and checks every typed day through diaValido and anoValido before it opens a
 * transaction. It builds its warning for a single movement with naoValido, and mesProposto
 * supplies the month and year shown when the window opens.
 */
#include "Reconciliation.h"

#include "banking/Adc.h"
#include "banking/Movements.h"
#include "core/Dates.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::banking {

namespace {

// "O movimento de <date> com o valor de <amount> com a descrição de
// <description>", then the two lines asking for a valid date.
QString naoValido(const OpenMovement& m, int offset)
{
    // The fetched text may already end in a blank; one is added only when it does not, so the date
    // never runs into the words before it.
    QString head = texto(txt::OMovimentoDe, offset);
    if (!head.endsWith(QLatin1Char(' ')))
        head += QLatin1Char(' ');
    return head + dates::format(m.dataMov) + QLatin1Char(' ') + texto(txt::ComOValorDe, offset) + QLatin1Char(' ') +
           Movements::amountText(m.valor) + QLatin1Char(' ') + texto(txt::ComADescricaoDe, offset) + QLatin1Char(' ') +
           m.descricao + QLatin1Char('\n') + texto(txt::NaoTemUmaDataValida, offset) + QLatin1Char('\n') +
           texto(txt::PorFavorAltere, offset);
}

} // namespace

std::vector<OpenMovement> Reconciliation::abertos(db::Database& db, std::int64_t conta, ReconciliationOrder order)
{
    // Only these three fixed clauses are ever appended to the query, and nid breaks ties so
    // movements with equal keys keep one order between listings.
    QString orderBy = QStringLiteral("DataMov, nid");
    if (order == ReconciliationOrder::Valor)
        orderBy = QStringLiteral("Valor, nid");
    else if (order == ReconciliationOrder::Descricao)
        orderBy = QStringLiteral("Descricao, nid");
    std::vector<OpenMovement> out;
    db.forEach(QStringLiteral("SELECT nid, DataMov, Valor, Descricao FROM contas.TMovimentos "
                              "WHERE nidConta = ? AND Aplicacao IN (?, ?) AND DataValor IS NULL ORDER BY ") +
                   orderBy,
               {conta, QStringLiteral("MR"), QStringLiteral("LM")}, [&out](const db::Row& r) {
                   // Amounts are rounded to cents, halves away from zero, as they are read.
                   out.push_back({r.integer(u"nid"), r.date(u"DataMov"), r.money(u"Valor").roundHalfAway(2),
                                  r.text(u"Descricao")});
                   return true;
               });
    return out;
}

QStringList Reconciliation::gridRow(const OpenMovement& m)
{
    return {QString::number(m.nid), dates::format(m.dataMov), QString(), Movements::amountText(m.valor), m.descricao};
}

bool Reconciliation::diaValido(const QString& dia)
{
    const QString d = dia.trimmed();
    // The day is trimmed, so " 7 " passes. An empty text reads as 0 and fails the range below, and
    // "031" fails on length.
    if (!soAlgarismos(d) || d.size() > 2)
        return false;
    const int n = d.toInt();
    return n >= 1 && n <= 31;
}

bool Reconciliation::anoValido(const QString& ano)
{
    // The year is not trimmed: " 2024" has five characters and is refused.
    return ano.size() == 4 && soAlgarismos(ano);
}

std::pair<int, int> Reconciliation::mesProposto(const QDate& today)
{
    // Qt keeps the day within the shorter month: 31 March 2024 gives 29 February 2024, so {2,
    // 2024}, and 15 January 2024 gives {12, 2023}.
    const QDate before = today.addMonths(-1);
    return {before.month(), before.year()};
}

ReconciliationResult Reconciliation::confere(Session& session, const std::vector<ReconciliationEntry>& entries,
                                             int mes, const QString& ano)
{
    if (const records::Refusal r = rights::refusalWithout(session, rightsKey(), rights::Right::Inserir))
        return {false, session.text(r.textId), MessageKind::Warning};
    db::Database& db = session.db();
    const int offset = session.languageOffset;
    // Every day is checked before the first write.
    std::vector<std::pair<std::int64_t, QDate>> writes;
    for (const ReconciliationEntry& e : entries) {
        const QString dia = e.dia.trimmed();
        // A blank day means the movement is not on this statement and stays open.
        if (dia.isEmpty())
            continue;
        // QDate refuses impossible dates, so day 31 with mes 4, or any day with mes 13, gives an
        // invalid date and a warning naming this movement. A bad year fails on the first entry
        // with a typed day.
        const QDate date = diaValido(dia) && anoValido(ano) ? QDate(ano.toInt(), mes, dia.toInt()) : QDate();
        if (!date.isValid())
            return {false, naoValido(e.movimento, offset), MessageKind::Warning};
        writes.emplace_back(e.movimento.nid, date);
    }
    if (writes.empty())
        return {false, texto(txt::PorFavorSeleccioneOsMovimentosA, offset), MessageKind::Warning};
    // All updates commit together. A nid no longer in the table matches no row and changes
    // nothing.
    db::Transaction tx(db);
    for (const auto& [nid, date] : writes)
        db.exec(QStringLiteral("UPDATE contas.TMovimentos SET DataValor = ? WHERE nid = ?"), {date, nid});
    tx.commit();
    return {true, texto(txt::DadosConferidos, offset), MessageKind::Information};
}

} // namespace lumiro::banking
