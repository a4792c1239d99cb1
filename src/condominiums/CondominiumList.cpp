#include "CondominiumList.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::condominiums {

namespace {
const QString kSelect = QStringLiteral(
    "TCondominio.CodCondominio, TCondominio.Nome, TCondominio.NZonas, TCondominio.NFraccoes, "
    "TCondominio.Permilagem, TCondominio.Exercicio, TCondominio.Estado");
} // namespace

const std::vector<lists::FilterField>& CondominiumList::fields()
{
    static const std::vector<lists::FilterField> kFields = {
        {txt::Codigo_10403, QStringLiteral("TCondominio.CodCondominio"), QString()},
        {txt::Nome, QStringLiteral("TCondominio.Nome"), QString()},
        {txt::Gestor_12388, QStringLiteral("TUtilizador.Nome"),
         QStringLiteral("INNER JOIN TUtilizador ON TUtilizador.CodUtilizador = TCondominio.CodGestor")},
    };
    return kFields;
}

// Empty numbers sort as 0 on both engines (they place Nulls differently).
QString CondominiumList::orderOf(Sort sort)
{
    switch (sort) {
    case Sort::Codigo: return QStringLiteral("TCondominio.CodCondominio");
    case Sort::Nome: return QStringLiteral("TCondominio.Nome, TCondominio.CodCondominio");
    case Sort::Zonas: return QStringLiteral("COALESCE(TCondominio.NZonas, 0), TCondominio.CodCondominio");
    case Sort::Fraccoes: return QStringLiteral("COALESCE(TCondominio.NFraccoes, 0), TCondominio.CodCondominio");
    case Sort::Permilagem: return QStringLiteral("COALESCE(TCondominio.Permilagem, 0), TCondominio.CodCondominio");
    case Sort::Exercicio: return QStringLiteral("COALESCE(TCondominio.Exercicio, 0), TCondominio.CodCondominio");
    case Sort::Estado: return QStringLiteral("TCondominio.Estado, TCondominio.CodCondominio");
    }
    return QStringLiteral("TCondominio.CodCondominio");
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
    return QStringLiteral("P");
}

QStringList CondominiumList::States::codes() const
{
    QStringList out;
    if (activos)
        out << estados::code(EstadoCondominio::Activo);
    if (inactivos)
        out << estados::code(EstadoCondominio::Inactivo);
    if (emConstrucao)
        out << estados::code(EstadoCondominio::EmConstrucao);
    return out;
}

lists::ListQuery CondominiumList::query(const Filter& filter, const States& states, Sort sort)
{
    lists::ListQuery q(kSelect, QStringLiteral("TCondominio"));
    if (states.any()) {
        if (filter.field)
            q.filter(fields()[std::size_t(*filter.field)], filter.condition, filter.value);
        if (!states.all())
            q.anyOf(QStringLiteral("TCondominio.Estado"), states.codes());
    }
    q.orderBy(orderOf(sort));
    return q;
}

std::vector<CondominiumList::Line> CondominiumList::search(db::Database& db, const Filter& filter,
                                                           const States& states, Sort sort, int languageOffset)
{
    const lists::ListQuery q = query(filter, states, sort);
    const bool texts = states.any();
    std::vector<Line> lines;
    db.forEach(q.sql(db.dialect()), q.params(), [&](const db::Row& r) {
        Line l;
        l.code = r.at(0).toText();
        l.nome = r.at(1).toText();
        l.nZonas = r.at(2).isNull() ? QString() : QString::number(r.at(2).toInt());
        l.nFraccoes = r.at(3).isNull() ? QString() : QString::number(r.at(3).toInt());
        l.permilagem = r.at(4).isNull() ? QString() : r.at(4).toMoney().format(3, false);
        l.exercicio = r.at(5).isNull() ? QString() : QString::number(r.at(5).toInt());
        const QString estado = r.at(6).toText();
        if (!texts)
            l.estado = estado;
        else
            l.estado = texto(estados::nameText(estados::fromCode(estado)), languageOffset);
        lines.push_back(std::move(l));
        return true;
    });
    return lines;
}

std::vector<CondominiumList::Client> CondominiumList::clients(db::Database& db, const Filter& filter,
                                                              const States& states, Sort sort)
{
    lists::ListQuery q(QStringLiteral("TCondominio.CodCondominio, TCondominio.NContribuinte, TCondominio.Nome, "
                                      "TCondominio.Morada"),
                       QStringLiteral("TCondominio"));
    if (states.any()) {
        if (filter.field)
            q.filter(fields()[std::size_t(*filter.field)], filter.condition, filter.value);
        if (!states.all())
            q.anyOf(QStringLiteral("TCondominio.Estado"), states.codes());
    }
    q.orderBy(orderOf(sort));

    std::vector<Client> out;
    std::vector<QString> codes;
    db.forEach(q.sql(db.dialect()), q.params(), [&](const db::Row& r) {
        codes.push_back(r.at(0).toText());
        out.push_back({r.at(2).toText(), r.at(1).toText(), r.at(3).toText(), QString()});
        return true;
    });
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
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    };
    QString text = QStringLiteral("CLIENTES\r\n");
    for (const Client& c : clients)
        text += QStringList{clean(c.nome), clean(c.nContribuinte), clean(c.morada), clean(c.nib)}.join(QLatin1Char(';'))
                + QStringLiteral("\r\n");
    return text.toUtf8();
}

QString CondominiumList::clientsFileName(const QDateTime& now)
{
    return QStringLiteral("Clientes") + now.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".txt");
}

} // namespace lumiro::condominiums
