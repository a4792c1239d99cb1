/*
 * Builds the values of the bank accounts listing and registers that listing as a report. values
 * walks one query of accounts left-joined to their condominium links, condominiums and managers.
 * It folds the rows into one Account per key, holding the condominiums the options keep, and turns
 * those into lines. The lines are ordered by bank or by condominium, and consecutive lines with an
 * equal key are grouped under "grupos", each with its "linhas". gestores lists the managers to
 * choose from, with a "Sem gestor" entry first when a condominium names no user. The registered
 * builder uses that list to turn a manager code given as an option into that manager's name.
 */
#include "AccountsListing.h"

#include "banking/Choices.h"
#include "core/EstadoCondominio.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <algorithm>
#include <map>

namespace lumiro::banking {

namespace {

// Mask value under which accounts whose type code is outside 1 to 4 are listed too.
constexpr int kTodosOsTipos = 15;

struct Linked {
    QString codigo;      // empty: the account serves no condominium
    QString nome;
    QString gestor;      // the manager's name; empty when none
    EstadoCondominio estado = EstadoCondominio::Activo;
};

// ligada is set by any link, even one whose condominium is gone or was filtered out, while
// condominios holds only the condominiums kept. An account that is linked but has none kept gets
// no line.
struct Account {
    std::int64_t codigo = 0;
    QString banco, conta, tipo, nib;
    std::int64_t codTipo = 0;
    bool ligada = false; // linked to some condominium
    std::vector<Linked> condominios;
};

bool tipoEscolhido(std::int64_t codTipo, int mask)
{
    // Types 1 to 4 are chosen by their bit, which bitDoTipo gives from the zero-based index; type
    // 3, for example, tests bitDoTipo(2). Any other code, 0 included, is listed only under the
    // full mask.
    if (codTipo >= 1 && codTipo <= 4)
        return (mask & AccountsListing::bitDoTipo(int(codTipo) - 1)) != 0;
    return mask == kTodosOsTipos;
}

} // namespace

std::vector<ManagerChoice> AccountsListing::gestores(db::Database& db, int offset)
{
    std::vector<ManagerChoice> named;
    bool semGestor = false;
    // A manager code that names no user, or no code at all, gives an empty name. All of these fold
    // into a single "Sem gestor" entry, which is put first whatever the name order.
    db.forEach(QStringLiteral("SELECT DISTINCT c.CodGestor, u.Nome FROM TCondominio c "
                              "LEFT JOIN TUtilizador u ON u.CodUtilizador = c.CodGestor ORDER BY u.Nome"),
               {}, [&](const db::Row& r) {
                   const QString nome = r.text(u"Nome").trimmed();
                   if (nome.isEmpty())
                       semGestor = true;
                   else
                       named.push_back({r.text(u"CodGestor").trimmed(), nome});
                   return true;
               });
    std::vector<ManagerChoice> out;
    if (semGestor)
        out.push_back({QString(), texto(txt::SemGestor, offset)});
    out.insert(out.end(), named.begin(), named.end());
    return out;
}

QString AccountsListing::filtroGestor(const std::optional<ManagerChoice>& gestor, int offset)
{
    // Neither no manager nor "Sem gestor" adds a filter text to the header.
    if (!gestor || gestor->semGestor())
        return {};
    return texto(txt::Gestor_11073, offset) + QStringLiteral(": ") + gestor->nome;
}

report::Values AccountsListing::values(db::Database& db, const AccountsListingOptions& o, int offset)
{
    std::vector<Account> accounts;
    // The order by bank, number and key keeps the rows of one account adjacent. The fold below
    // relies on this, since it compares only with the last account.
    db.forEach(QStringLiteral("SELECT a.CodConta, a.Banco, a.Conta, a.CodTipoConta, a.NIB, t.Nome AS Tipo, "
                              "l.CodContaCondom, c.CodCondominio, c.Nome AS NomeCondominio, c.Estado, c.CodGestor, "
                              "u.Nome AS NomeGestor "
                              "FROM contas.TConta a "
                              "LEFT JOIN contas.TTipoConta t ON t.CodTipoConta = a.CodTipoConta "
                              "LEFT JOIN TContaCondom l ON l.CodConta = a.CodConta "
                              "LEFT JOIN TCondominio c ON c.CodCondominio = l.CodCondominio "
                              "LEFT JOIN TUtilizador u ON u.CodUtilizador = c.CodGestor "
                              "ORDER BY a.Banco, a.Conta, a.CodConta, c.CodCondominio"),
               {}, [&](const db::Row& r) {
                   const std::int64_t codigo = r.integer(u"CodConta");
                   if (accounts.empty() || accounts.back().codigo != codigo)
                       accounts.push_back({codigo, r.text(u"Banco"), r.text(u"Conta"), r.text(u"Tipo"),
                                           r.text(u"NIB"), r.integer(u"CodTipoConta"), false, {}});
                   Account& a = accounts.back();
                   if (r.isNull(u"CodContaCondom"))
                       return true;
                   a.ligada = true;
                   // The link still marks the account as linked, so it is not listed as serving no
                   // condominium.
                   if (r.isNull(u"CodCondominio"))
                       return true; // a link to a condominium that is gone
                   Linked c{r.text(u"CodCondominio").trimmed(), r.text(u"NomeCondominio"),
                            r.text(u"NomeGestor").trimmed(), estados::fromCode(r.text(u"Estado"))};
                   // A condominium is kept while its state's value is at most Activo, or at most
                   // Inactivo when inactive ones are not excluded; states beyond the bound are
                   // always dropped.
                   const int bound =
                       int(o.excluirInactivos ? EstadoCondominio::Activo : EstadoCondominio::Inactivo);
                   bool keep = int(c.estado) <= bound;
                   // "Sem gestor": a condominium whose manager names no user.
                   if (keep && o.gestor)
                       keep = o.gestor->semGestor()
                                  ? c.gestor.isEmpty()
                                  : r.text(u"CodGestor").trimmed().compare(o.gestor->codigo, Qt::CaseInsensitive) == 0;
                   if (keep)
                       a.condominios.push_back(std::move(c));
                   return true;
               });

    // One line per account and condominium kept.
    struct Line {
        const Account* account;
        const Linked* condominio; // null: no condominium
    };
    std::vector<Line> lines;
    // An account whose type is not chosen gets no line at all. An account with kept condominiums
    // gets one line per condominium. An account never linked gets one line without a condominium,
    // but only when no manager filter is set.
    for (const Account& a : accounts) {
        if (!tipoEscolhido(a.codTipo, o.tiposConta))
            continue;
        if (!a.condominios.empty()) {
            for (const Linked& c : a.condominios)
                lines.push_back({&a, &c});
        } else if (!a.ligada && !o.gestor) {
            lines.push_back({&a, nullptr});
        }
    }
    if (!o.porBanco)
        std::stable_sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) {
            if (!x.condominio || !y.condominio)
                return x.condominio && !y.condominio; // accounts without a condominium last
            return text::compare(x.condominio->codigo, y.condominio->codigo) < 0;
        });

    report::Values v;
    // For example, condominium "12" named "Sol" gives "12 - Sol"; no condominium gives empty text.
    const auto condominioTexto = [](const Linked* c) {
        return c ? c->codigo + QStringLiteral(" - ") + c->nome : QString();
    };
    QString lastKey;
    bool first = true;
    for (const Line& l : lines) {
        // By bank, lines are grouped by the account's key; by condominium, by the condominium's
        // text. All accounts without a condominium then share one group with an empty title.
        const QString key = o.porBanco ? QString::number(l.account->codigo) : condominioTexto(l.condominio);
        // The first flag is needed because the empty lastKey would otherwise match the empty key
        // of a first line without a condominium.
        if (first || key != lastKey) {
            report::Values& g = v.append(QStringLiteral("grupos"));
            if (o.porBanco) {
                g.set(QStringLiteral("titulo"), Choices::accountText(l.account->banco, l.account->conta));
                g.set(QStringLiteral("Tipo"), l.account->tipo);
                g.set(QStringLiteral("NIB"), l.account->nib);
            } else {
                g.set(QStringLiteral("titulo"), condominioTexto(l.condominio));
            }
            lastKey = key;
            first = false;
        }
        // Each line goes into the group most recently opened, which is right because lines with
        // equal keys are consecutive.
        report::Values& line = v.list(QStringLiteral("grupos")).back().append(QStringLiteral("linhas"));
        line.set(QStringLiteral("Banco"), l.account->banco);
        line.set(QStringLiteral("Conta"), l.account->conta);
        line.set(QStringLiteral("Tipo"), l.account->tipo);
        line.set(QStringLiteral("NIB"), l.account->nib);
        line.set(QStringLiteral("Condominio"), condominioTexto(l.condominio));
        line.set(QStringLiteral("Gestor"), l.condominio ? l.condominio->gestor : QString());
        line.set(QStringLiteral("Estado"),
                 l.condominio ? texto(estados::nameText(l.condominio->estado), offset) : QString());
    }
    // Listing-wide values: whether any line exists, the chosen order, and the manager filter text
    // for the header.
    v.set(QStringLiteral("temLinhas"), !lines.empty());
    v.set(QStringLiteral("porBanco"), o.porBanco);
    v.set(QStringLiteral("filtroGestor"), filtroGestor(o.gestor, offset));
    v.set(QStringLiteral("ordem"), texto(o.porBanco ? txt::PorBanco : txt::PorCondominio, offset));
    return v;
}

void registerAccountsListingReport(report::ReportRegistry& registry)
{
    registry.add(
        kAccountsListingReport,
        [](db::Database& db, AccountsListingOptions o, const report::ReportContext& context) {
            // The manager named as the dialog names it; a code no user has
            // filters by that code, named by itself.
            if (o.gestor) {
                // An option is first parsed with its code as its name. "Sem gestor" takes the
                // program's text, and a known code takes the listed manager's name, matched
                // without regard to case. A code that no user has keeps itself as its name.
                if (o.gestor->semGestor())
                    o.gestor->nome = texto(txt::SemGestor, context.languageOffset);
                for (const ManagerChoice& g : AccountsListing::gestores(db, context.languageOffset))
                    if (!o.gestor->semGestor() && g.codigo.compare(o.gestor->codigo, Qt::CaseInsensitive) == 0)
                        o.gestor = g;
            }
            report::BuiltReport built;
            built.title = texto(txt::ContasBancarias_10561, context.languageOffset);
            built.values = AccountsListing::values(db, o, context.languageOffset);
            return built;
        },
        report::OptionFields<AccountsListingOptions>()
            .field("porBanco", &AccountsListingOptions::porBanco)
            .field("tiposConta", &AccountsListingOptions::tiposConta)
            .field("excluirInactivos", &AccountsListingOptions::excluirInactivos)
            .custom("gestor", [](AccountsListingOptions& o, const QString& code) {
                // The trimmed value stands as both code and name until the builder looks it up.
                o.gestor = ManagerChoice{code.trimmed(), code.trimmed()};
            }));
}

} // namespace lumiro::banking
