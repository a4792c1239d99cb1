#include "Movements.h"
#include "banking/Accounts.h"

#include "banking/Choices.h"
#include "banking/Ledger.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::banking {

namespace {

const QDate kLastDay(2999, 12, 31);

QString orderBy(MovementOrder order)
{
    // A movement not reconciled has no value date: it comes after the others.
    switch (order) {
    case MovementOrder::Data: return QStringLiteral("DataMov DESC, nid DESC");
    case MovementOrder::DataValor: return QStringLiteral("CASE WHEN DataValor IS NULL THEN 1 ELSE 0 END, DataValor DESC, nid DESC");
    case MovementOrder::Valor: return QStringLiteral("Valor, nid");
    case MovementOrder::Descricao: return QStringLiteral("Descricao, nid");
    }
    return {};
}

// The filter's value as its field reads it; nullopt when it cannot be read
// (the filter then filters nothing).
struct Filter {
    QString column;
    db::Value value;
    QString digits; // "Parte" of an amount
};

std::optional<Filter> filterOf(const MovementsSelection& s)
{
    const QString typed = s.valor.trimmed();
    if (!s.campo || typed.isEmpty())
        return std::nullopt;
    switch (*s.campo) {
    case MovementFilterField::DataMovimento:
    case MovementFilterField::DataValor: {
        const std::optional<QDate> day = dates::parse(typed);
        if (!day || !day->isValid())
            return std::nullopt;
        return Filter{*s.campo == MovementFilterField::DataMovimento ? QStringLiteral("DataMov") : QStringLiteral("DataValor"),
                      *day, {}};
    }
    case MovementFilterField::Valor: {
        QString text = typed;
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        const std::optional<Money> amount = Money::parse(text);
        if (!amount)
            return std::nullopt;
        return Filter{QStringLiteral("Valor"), amount->roundHalfAway(2), text};
    }
    case MovementFilterField::Descricao: {
        QString text = s.valor;
        text.replace(QLatin1Char('\''), QStringLiteral("\u00B4"));
        return Filter{QStringLiteral("Descricao"), text, {}};
    }
    }
    return std::nullopt;
}

} // namespace

QStringList Movements::fieldCaptions(int languageOffset)
{
    return {texto(txt::DataMovimento, languageOffset), texto(txt::Descricao_10696, languageOffset),
            texto(txt::Valor, languageOffset), texto(txt::DataValor, languageOffset)};
}

std::optional<MovementFilterField> Movements::fieldAt(int index)
{
    if (index < 0 || index > int(MovementFilterField::DataValor))
        return std::nullopt;
    return MovementFilterField(index);
}

MovementsResult Movements::consulta(db::Database& db, const MovementsSelection& s, const QDate& today)
{
    MovementsResult result;
    if (s.conta == 0)
        return result;
    if (!Accounts::exists(db, s.conta)) {
        result.refusal = txt::ContaInexistente;
        return result;
    }
    lists::ListQuery q(QStringLiteral("nid, DataMov, DataValor, Valor, Aplicacao, Descricao"),
                       QStringLiteral("contas.TMovimentos"));
    q.where(QStringLiteral("nidConta = ?"), {s.conta});
    q.where(QStringLiteral("DataMov >= ? AND DataMov <= ?"),
            {s.desde.isValid() ? s.desde : firstDay(), s.ate.isValid() ? s.ate : kLastDay});
    if (!s.rubrica.trimmed().isEmpty()) {
        const std::optional<std::int64_t> rubrica = Choices::rubricaDeNome(db, s.rubrica);
        if (!rubrica) {
            result.refusal = txt::RubricaInexistente;
            return result;
        }
        q.where(QStringLiteral("nidRubrica = ?"), {*rubrica});
    }
    const std::optional<Filter> filter = filterOf(s);
    // The window offers no "Começa": taken as "Parte".
    const lists::Condition condicao = s.condicao == lists::Condition::Comeca ? lists::Condition::Parte : s.condicao;
    const bool amountPart = filter && *s.campo == MovementFilterField::Valor && condicao == lists::Condition::Parte;
    if (filter && !amountPart) {
        if (condicao == lists::Condition::Parte) {
            if (*s.campo == MovementFilterField::Descricao)
                q.filter({0, filter->column, {}}, lists::Condition::Parte, filter->value.toText());
            else
                q.where(filter->column + QStringLiteral(" = ?"), {filter->value});
        } else {
            q.where(filter->column + QLatin1Char(' ') + lists::operatorText(condicao) + QStringLiteral(" ?"),
                    {filter->value});
        }
    }
    if (s.apenasManuais)
        q.where(QStringLiteral("Aplicacao = ?"), {origem::Manual});
    q.orderBy(orderBy(s.ordem));

    db.forEach(q.sql(db.dialect()), q.params(), [&](const db::Row& r) {
        MovementRow row{r.integer(u"nid"), r.date(u"DataMov"), r.date(u"DataValor"), r.text(u"Aplicacao"),
                        r.text(u"Descricao"), r.money(u"Valor")};
        // "Parte" of an amount: its digits as typed, in the amount as the
        // user would type it.
        if (amountPart && !row.valor.asTyped().contains(filter->digits))
            return true;
        result.total += row.valor;
        result.rows.push_back(std::move(row));
        return true;
    });
    if (result.rows.empty()) {
        result.total = Money();
        return result;
    }
    result.contabilistico = Ledger::saldoConta(db, s.conta);
    result.conferido = db.scalar(QStringLiteral("SELECT SUM(Valor) FROM contas.TMovimentos "
                                                "WHERE nidConta = ? AND DataValor IS NOT NULL"),
                                 {s.conta})
                           .toMoney();
    result.saldoEmDia = s.ate.isValid() ? s.ate : today;
    result.saldoEm = Ledger::saldoContaData(db, s.conta, result.saldoEmDia);
    return result;
}

std::vector<QStringList> Movements::gridRows(const std::vector<MovementRow>& rows)
{
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const MovementRow& r : rows)
        out.push_back({QString::number(r.nid), dates::format(r.dataMov), dates::format(r.dataValor), r.aplicacao,
                       r.descricao, amountText(r.valor),
                       r.aplicacao.trimmed().toUpper() == origem::Manual ? QString() : QStringLiteral("X")});
    return out;
}

QDate Movements::firstDay()
{
    return {1900, 1, 1};
}

QString Movements::amountText(Money m)
{
    return m.roundHalfAway(2).format(2, false);
}

QString Movements::saldoEmCaption(const QDate& day, int languageOffset)
{
    return texto(txt::SaldoEm, languageOffset) + QLatin1Char(' ') + dates::format(day);
}

bool Movements::openable(const QString& aplicacao)
{
    const QString a = aplicacao.trimmed().toUpper();
    return a == origem::Manual || a == origem::Documentos;
}

} // namespace lumiro::banking
