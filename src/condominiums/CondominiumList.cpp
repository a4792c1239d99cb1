/*
 * Defines the condominium list: the columns it shows and sorts by, the fields it can be filtered
 * on, and the query built from a filter and the ticked states. columns() hands out the column
 * table per language, which search() uses to read and format the lines. query() feeds both
 * search() and clients(). clients() adds the NIB of each condominium's main account, clientsFile()
 * writes those clients as text and clientsFileName() names the file.
 */
#include "CondominiumList.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::condominiums {

namespace {

// The state column's select text; query() compares each column's select with it to find and
// rewrite that column.
const QString kEstado = QStringLiteral("TCondominio.Estado");
// With no state ticked the state column shows the stored code: it is then
// read with this mark before it, which its wording takes off.
const QString kStoredMark = QStringLiteral("#");

lists::Columns columnsIn(int languageOffset)
{
    using lists::Cell;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString code = QStringLiteral("TCondominio.CodCondominio");
    // Empty numbers sort as 0 on both engines (they place Nulls differently).
    const auto number = [&code](const char* column) {
        // The code follows as a tie-breaker, so rows with equal numbers list by code.
        return QStringList{QStringLiteral("COALESCE(TCondominio.%1, 0)").arg(QLatin1String(column)), code};
    };
    // The first column selects the code with no caption; search() skips it and reads cells 1 to 7.
    return lists::Columns{
        .from = QStringLiteral("TCondominio"),
        .key = {code},
        .columns = {{.select = code},
                    {.caption = txt::Codigo_10403, .width = 55, .select = code, .order = {code}},
                    {.caption = txt::Nome, .width = 270, .select = QStringLiteral("TCondominio.Nome"),
                     .order = {QStringLiteral("TCondominio.Nome"), code}},
                    {.caption = txt::Zonas, .width = 47, .alignment = right, .select = QStringLiteral("TCondominio.NZonas"),
                     .cell = Cell::Integer, .order = number("NZonas")},
                    {.caption = txt::Fraccoes, .width = 60, .alignment = right,
                     .select = QStringLiteral("TCondominio.NFraccoes"), .cell = Cell::Integer, .order = number("NFraccoes")},
                    {.caption = txt::Permil, .width = 60, .alignment = right,
                     .select = QStringLiteral("TCondominio.Permilagem"), .order = number("Permilagem"),
                     .fits = QStringLiteral("1000,0000"),
                     .text = [](const db::Value& v) { return v.isNull() ? QString() : v.toMoney().format(3, false); }},
                    {.caption = txt::Exerc, .width = 47, .alignment = right,
                     .select = QStringLiteral("TCondominio.Exercicio"), .cell = Cell::Integer, .order = number("Exercicio")},
                    {.caption = txt::Estado, .width = 80, .alignment = right, .select = kEstado, .order = {kEstado, code},
                     .text = [languageOffset](const db::Value& v) {
                         const QString estado = v.toText();
                         // A state read with the mark shows as stored: "#2" shows "2", and a null
                         // state, read as "#", shows empty. Otherwise the code's name is shown in
                         // the list's language.
                         if (estado.startsWith(kStoredMark))
                             return estado.mid(kStoredMark.size());
                         return texto(estados::nameText(estados::fromCode(estado)), languageOffset);
                     }}},
        .fields = CondominiumList::fields(),
    };
}

} // namespace

const lists::Columns& CondominiumList::columns(int languageOffset)
{
    // One table a language, each kept for the program's life.
    static const lists::Columns portuguese = columnsIn(0);
    // Offset 0 gets the Portuguese table. Any other offset gets one table built on the first call
    // with a non-zero offset, and later calls with a different non-zero offset get that same
    // table.
    if (languageOffset == 0)
        return portuguese;
    static const lists::Columns spanish = columnsIn(languageOffset);
    return spanish;
}

CondominiumList::Sort CondominiumList::sortOf(int column)
{
    // Columns 1 to 7 map to the Sort whose value is the column minus 1, e.g. column 2 to Sort(1);
    // the hidden column 0 and any column past 7 fall back to Exercicio.
    return column >= 1 && column <= 7 ? Sort(column - 1) : Sort::Exercicio;
}

const std::vector<lists::FilterField>& CondominiumList::fields()
{
    // The Gestor field needs the join to TUtilizador to reach the manager's name; the other two
    // filter TCondominio directly.
    static const std::vector<lists::FilterField> kFields = {
        {txt::Codigo_10403, QStringLiteral("TCondominio.CodCondominio"), QString()},
        {txt::Nome, QStringLiteral("TCondominio.Nome"), QString()},
        {txt::Gestor_12388, QStringLiteral("TUtilizador.Nome"),
         QStringLiteral("INNER JOIN TUtilizador ON TUtilizador.CodUtilizador = TCondominio.CodGestor")},
    };
    return kFields;
}

QString CondominiumList::reportOrder(Sort sort)
{
    switch (sort) {
    case Sort::Codigo: return QStringLiteral("C");
    case Sort::Nome: return QStringLiteral("N");
    case Sort::Zonas: return QStringLiteral("Z");
    case Sort::Fraccoes: return QStringLiteral("F");
    default: break;
    }
    // Code, name, zones and fractions have their own letters; every other sort, the exercise
    // included, reports as "P".
    return QStringLiteral("P");
}

QStringList CondominiumList::States::codes() const
{
    // Codes come in the order Activo, Inactivo, EmConstrucao, one for each ticked state.
    QStringList out;
    if (activos)
        out << estados::code(EstadoCondominio::Activo);
    if (inactivos)
        out << estados::code(EstadoCondominio::Inactivo);
    if (emConstrucao)
        out << estados::code(EstadoCondominio::EmConstrucao);
    return out;
}

lists::ListQuery CondominiumList::query(const Filter& filter, const States& states)
{
    const lists::Columns& table = columns(0);
    // With no state ticked, the query is built from the column selects alone, with the state
    // column read as the mark plus the stored code; it carries neither the filter nor a state
    // condition.
    if (!states.any()) {
        QStringList select;
        for (const lists::Column& c : table.columns)
            select << (c.select == kEstado ? QStringLiteral("'%1' || COALESCE(%2, '')").arg(kStoredMark, kEstado) : c.select);
        return lists::ListQuery(select.join(QStringLiteral(", ")), table.from);
    }
    lists::ListQuery q = table.query();
    if (filter.field)
        q.filter(fields()[std::size_t(*filter.field)], filter.condition, filter.value);
    // With every state ticked no state condition is added; otherwise the state must be one of the
    // ticked codes.
    if (!states.all())
        q.anyOf(kEstado, states.codes());
    return q;
}

std::vector<CondominiumList::Line> CondominiumList::search(db::Database& db, const Filter& filter,
                                                           const States& states, Sort sort, int languageOffset)
{
    std::vector<Line> lines;
    // Cell 0 is the hidden key, so a Line takes cells 1 to 7.
    for (const QStringList& r : columns(languageOffset).rows(db, query(filter, states), columnOf(sort)))
        lines.push_back({r.at(1), r.at(2), r.at(3), r.at(4), r.at(5), r.at(6), r.at(7)});
    return lines;
}

std::vector<CondominiumList::Client> CondominiumList::clients(db::Database& db, const Filter& filter,
                                                              const States& states, Sort sort)
{
    // The listed condominiums in the list's order.
    const lists::ListQuery q = query(filter, states).withSelect(
        QStringLiteral("TCondominio.CodCondominio, TCondominio.NContribuinte, TCondominio.Nome, TCondominio.Morada"));
    const std::vector<db::Row> rows = lists::readAll(db, q, columns(0).order(columnOf(sort)));

    std::vector<Client> out;
    std::vector<QString> codes;
    for (const db::Row& r : rows) {
        // codes holds each row's condominium code at the same index as its Client, for the account
        // lookup below.
        codes.push_back(r.at(0).toText());
        out.push_back({r.at(2).toText(), r.at(1).toText(), r.at(3).toText(), QString()});
    }
    // For each condominium the main account with the lowest CodContaCondom is taken; with none, or
    // with a CodConta of 0 or less, the NIB stays empty.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto account = db.queryOne(
            QStringLiteral("SELECT CodConta FROM TContaCondom WHERE CodCondominio = ? AND ContaPrincipal = 1 "
                           "ORDER BY CodContaCondom"),
            {codes[i]});
        if (!account || account->integer(u"CodConta") <= 0)
            continue;
        out[i].nib = db.scalar(QStringLiteral("SELECT NIB FROM contas.TConta WHERE CodConta = ?"),
                               {account->integer(u"CodConta")})
                         .toText();
    }
    return out;
}

QByteArray CondominiumList::clientsFile(const std::vector<Client>& clients)
{
    // Every field is cleaned alike: it holds neither the separator nor a
    // line break, so that every line has its four fields.
    const auto clean = [](QString s) {
        s.replace(QLatin1Char(';'), QLatin1Char(','));
        s.replace(QLatin1Char('"'), QLatin1Char('\''));
        // The CRLF pair is replaced before the single breaks, so it becomes one space, not two:
        // "Rua A;\r\nLoja" becomes "Rua A, Loja".
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    };
    // The text is a CLIENTES line and then one line per client, each ended by CRLF, encoded as
    // UTF-8.
    QString text = QStringLiteral("CLIENTES\r\n");
    for (const Client& c : clients)
        text += QStringList{clean(c.nome), clean(c.nContribuinte), clean(c.morada), clean(c.nib)}.join(QLatin1Char(';'))
                + QStringLiteral("\r\n");
    return text.toUtf8();
}

QString CondominiumList::clientsFileName(const QDateTime& now)
{
    // The timestamp goes down to the minute, as 12 digits after "Clientes", so two files made in
    // the same minute get the same name.
    return QStringLiteral("Clientes") + now.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".txt");
}

} // namespace lumiro::condominiums
