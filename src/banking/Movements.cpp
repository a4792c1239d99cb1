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

const lists::Columns& Movements::list()
{
    using lists::Cell;
    static const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    static const lists::Columns t{
        .from = QStringLiteral("contas.TMovimentos"),
        .key = {QStringLiteral("nid")},
        .columns = {{.select = QStringLiteral("nid"), .cell = Cell::Integer},
                    {.caption = txt::Data, .width = 75, .alignment = left, .select = QStringLiteral("DataMov"),
                     .cell = Cell::Date, .order = {QStringLiteral("DataMov")}, .descending = true,
                     .fits = QStringLiteral("00-00-0000")},
                    {.caption = txt::DataValor, .width = 75, .alignment = left, .select = QStringLiteral("DataValor"),
                     .cell = Cell::Date, .order = {QStringLiteral("DataValor")}, .descending = true,
                     .fits = QStringLiteral("00-00-0000")},
                    {.select = QStringLiteral("Aplicacao")},
                    {.caption = txt::Descricao_10696, .width = 330, .select = QStringLiteral("Descricao"),
                     .order = {QStringLiteral("Descricao")}},
                    {.caption = txt::Valor, .width = 110, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .select = QStringLiteral("COALESCE(Valor, 0)"), .cell = Cell::Amount,
                     .order = {QStringLiteral("Valor")}, .fits = QStringLiteral("-1234567,89")},
                    {.caption = txt::Aut, .width = 35, .alignment = Qt::AlignCenter, .select = QStringLiteral("Aplicacao"),
                     .text = [](const db::Value& v) {
                         return v.toText().trimmed().toUpper() == origem::Manual ? QString() : QStringLiteral("X");
                     }}},
        .sortColumn = Data,
    };
    return t;
}

MovementsListing Movements::listing(db::Database& db, const MovementsSelection& s)
{
    MovementsListing result;
    if (s.conta == 0)
        return result;
    if (!Accounts::exists(db, s.conta)) {
        result.refusal = txt::ContaInexistente;
        return result;
    }
    lists::ListQuery q = list().query();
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
    if (const std::optional<Filter> filter = filterOf(s)) {
        // The window offers no "Começa": taken as "Parte".
        const lists::Condition condicao =
            s.condicao == lists::Condition::Comeca ? lists::Condition::Parte : s.condicao;
        if (condicao != lists::Condition::Parte)
            q.where(filter->column + QLatin1Char(' ') + lists::operatorText(condicao) + QStringLiteral(" ?"),
                    {filter->value});
        else if (*s.campo == MovementFilterField::Descricao)
            q.filter({0, filter->column, {}}, lists::Condition::Parte, filter->value.toText());
        else if (*s.campo == MovementFilterField::Valor)
            // Its digits as typed, in the amount as the user would type it.
            q.filter({0, lists::typedAmount(QStringLiteral("Valor")), {}}, lists::Condition::Parte, filter->digits);
        else
            q.where(filter->column + QStringLiteral(" = ?"), {filter->value});
    }
    if (s.apenasManuais)
        q.where(QStringLiteral("Aplicacao = ?"), {origem::Manual});
    result.query = q;
    return result;
}

MovementFigures Movements::figures(db::Database& db, const MovementsSelection& s, const lists::ListQuery& listed,
                                   const QDate& today)
{
    MovementFigures f;
    // One query for the listed rows: whether there are any, and their total.
    const lists::ListQuery sums = listed.withSelect(QStringLiteral("COUNT(*), SUM(Valor)"));
    const std::optional<db::Row> listedSums = db.queryOne(sums.sql(db.dialect()), sums.params());
    if (!listedSums || listedSums->at(0).toInt() == 0)
        return f;
    f.total = listedSums->at(1).toMoney();
    f.contabilistico = Ledger::saldoConta(db, s.conta);
    f.conferido = db.scalar(QStringLiteral("SELECT SUM(Valor) FROM contas.TMovimentos "
                                           "WHERE nidConta = ? AND DataValor IS NOT NULL"),
                            {s.conta})
                      .toMoney();
    f.saldoEmDia = s.ate.isValid() ? s.ate : today;
    f.saldoEm = Ledger::saldoContaData(db, s.conta, f.saldoEmDia);
    return f;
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
