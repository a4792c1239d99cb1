#include "Users.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/TextCompare.h"
#include "shell/PasswordHash.h"

namespace lumiro::shell {

namespace {

const QString kBuiltInCode = QStringLiteral("1");
const QString kBuiltInName = QStringLiteral("Quelbar");

// Codes are numbers as text: shorter codes first keeps them in numeric order.
const QString kCodeOrder = QStringLiteral(" ORDER BY LENGTH(CodUtilizador), CodUtilizador");

constexpr int kProfileTexts[] = {txt::Consultar, txt::ConsultarAlterar, txt::ConsultarAlterarInserir,
                                 txt::ConsultarAlterarInserirEliminar, txt::AdministradorDoSistema};

int flag(bool b)
{
    return b ? 1 : 0;
}

std::vector<RightsGridRow> readGrid(db::Database& db, const QString& sql, const db::Params& params, bool withRights)
{
    std::vector<RightsGridRow> rows;
    db.forEach(sql, params, [&rows, withRights](const db::Row& r) {
        RightsGridRow row;
        row.key = r.text(u"Menu");
        if (withRights) {
            row.rights.consultar = r.integer(u"Consultar") == 1;
            row.rights.alterar = r.integer(u"Alterar") == 1;
            row.rights.inserir = r.integer(u"Inserir") == 1;
            row.rights.eliminar = r.integer(u"Eliminar") == 1;
        }
        rows.push_back(row);
        return true;
    });
    return rows;
}

void writeRights(db::Database& db, const QString& code, const std::vector<RightsGridRow>& grid)
{
    const auto keys = db.query(QStringLiteral("SELECT Menu FROM TAcessos WHERE CodUtilizador = ?"), {code});
    for (const db::Row& k : keys) {
        const QString key = k.text(u"Menu");
        rights::RightsRow marks;
        for (const RightsGridRow& g : grid)
            if (text::equals(g.key, key)) {
                marks = g.rights;
                break;
            }
        db.exec(QStringLiteral("UPDATE TAcessos SET Consultar = ?, Alterar = ?, Inserir = ?, Eliminar = ? "
                               "WHERE CodUtilizador = ? AND Menu = ?"),
                {flag(marks.consultar), flag(marks.alterar), flag(marks.inserir), flag(marks.eliminar), code, key});
    }
}

} // namespace

// --- User list -----------------------------------------------------------------

QStringList UserList::conditionCaptions(int languageOffset)
{
    return {texto(txt::Parte, languageOffset),
            QStringLiteral(">"),
            QStringLiteral("<"),
            QStringLiteral("="),
            QStringLiteral(">="),
            QStringLiteral("<="),
            QStringLiteral("<>")};
}

std::vector<UserList::Line> UserList::search(db::Database& db, Field field, Condition condition, const QString& value,
                                             Sort sort)
{
    QString sql = QStringLiteral("SELECT CodUtilizador, Nome FROM TUtilizador");
    db::Params params;
    if (field != Field::None) {
        const QString column = field == Field::Codigo ? QStringLiteral("CodUtilizador") : QStringLiteral("Nome");
        sql += QStringLiteral(" WHERE ");
        switch (condition) {
        case Condition::Parte:
            sql += db.dialect().like(column);
            params.emplace_back(QLatin1Char('%') + value + QLatin1Char('%'));
            break;
        case Condition::Greater: sql += column + QStringLiteral(" > ?"); break;
        case Condition::Less: sql += column + QStringLiteral(" < ?"); break;
        case Condition::Equal: sql += column + QStringLiteral(" = ?"); break;
        case Condition::GreaterOrEqual: sql += column + QStringLiteral(" >= ?"); break;
        case Condition::LessOrEqual: sql += column + QStringLiteral(" <= ?"); break;
        case Condition::NotEqual: sql += column + QStringLiteral(" <> ?"); break;
        }
        if (condition != Condition::Parte)
            params.emplace_back(value);
    }
    sql += sort == Sort::Nome ? QStringLiteral(" ORDER BY Nome") : kCodeOrder;
    std::vector<Line> lines;
    db.forEach(sql, params, [&lines](const db::Row& r) {
        lines.push_back({r.text(u"CodUtilizador"), r.text(u"Nome")});
        return true;
    });
    return lines;
}

// --- User record ---------------------------------------------------------------

std::optional<UserData> UserRecord::load(db::Database& db, const QString& code)
{
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TUtilizador WHERE CodUtilizador = ?"), {code});
    if (!row)
        return std::nullopt;
    UserData u;
    u.code = row->text(u"CodUtilizador");
    u.name = row->text(u"Nome");
    u.level = int(row->integer(u"NivelUtilizador"));
    if (u.level < 1 || u.level > 5)
        u.level = 0;
    u.language = row->text(u"Lingua") == QLatin1String("PT") ? QStringLiteral("PT") : QStringLiteral("ES");
    u.ativo = row->boolean(u"Ativo");
    u.lmMais = row->boolean(u"LMMais");
    u.geraMovBancario = row->boolean(u"PermiteGerarMovBancario");
    u.lumiroOnline = row->boolean(u"LumiroOnline");
    return u;
}

bool UserRecord::isBuiltIn(const UserData& user)
{
    return user.code == kBuiltInCode && user.name == kBuiltInName && user.level == 5;
}

std::vector<RightsGridRow> UserRecord::rightsOf(db::Database& db, const QString& code)
{
    return readGrid(db, QStringLiteral("SELECT * FROM TAcessos WHERE CodUtilizador = ? ORDER BY Menu"), {code}, true);
}

std::vector<RightsGridRow> UserRecord::keysForNewUser(db::Database& db)
{
    return readGrid(db, QStringLiteral("SELECT MIN(Menu) AS Menu FROM TAcessos GROUP BY Menu ORDER BY MIN(Menu)"), {},
                    false);
}

void UserRecord::applyProfile(std::vector<RightsGridRow>& grid, int level)
{
    const int n = level >= 4 ? 4 : level;
    for (RightsGridRow& row : grid) {
        row.rights.consultar = n >= 1;
        row.rights.alterar = n >= 2;
        row.rights.inserir = n >= 3;
        row.rights.eliminar = n >= 4;
    }
}

QStringList UserRecord::profileCaptions(int languageOffset)
{
    QStringList out;
    for (int id : kProfileTexts)
        out << texto(id, languageOffset);
    return out;
}

QString UserRecord::normaliseCode(const QString& typed)
{
    const QString digits = typed.trimmed();
    if (digits.isEmpty())
        return {};
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? QString::number(n) : digits;
}

int UserRecord::validate(db::Database& db, Mode mode, const QString& storedCode, const UserData& user,
                         const QString& password, const QString& confirmation)
{
    if (password != confirmation)
        return txt::SenhaErrada;
    const bool keepsPassword = mode == Mode::Alter && password.isEmpty();
    if (user.code.isEmpty() || user.name.trimmed().isEmpty() || (password.isEmpty() && !keepsPassword)
        || user.level < 1 || user.level > 5)
        return txt::CodigoNomeSenhaContraSenhaE;
    QString sql = QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE CodUtilizador = ?");
    db::Params params{user.code};
    if (mode == Mode::Alter) {
        sql += QStringLiteral(" AND CodUtilizador <> ?");
        params.emplace_back(storedCode);
    }
    if (db.queryOne(sql, params))
        return txt::CodigoJaExistenteNaoEPermitido;
    return 0;
}

void UserRecord::write(Session& session, Mode mode, const QString& storedCode, const UserData& input,
                       const QString& password, const std::vector<RightsGridRow>& grid)
{
    db::Database& db = session.db();
    UserData user = input;
    db::Transaction tx(db);
    if (mode == Mode::Alter) {
        // The built-in administrator keeps its code, name, profile and the
        // two options that go with them.
        if (const auto stored = load(db, storedCode); stored && isBuiltIn(*stored)) {
            user.code = stored->code;
            user.name = stored->name;
            user.level = stored->level;
            user.geraMovBancario = stored->geraMovBancario;
            user.lmMais = stored->lmMais;
        }
        QString sql = QStringLiteral("UPDATE TUtilizador SET CodUtilizador = ?, Nome = ?, NivelUtilizador = ?, "
                                     "PermiteGerarMovBancario = ?, LMMais = ?, Ativo = ?, LumiroOnline = ?, Lingua = ?");
        db::Params params{user.code, user.name, user.level, flag(user.geraMovBancario), flag(user.lmMais),
                          flag(user.ativo), flag(user.lumiroOnline), user.language};
        if (!password.isEmpty()) {
            sql += QStringLiteral(", Senha = ?");
            params.emplace_back(password::hash(password));
        }
        sql += QStringLiteral(" WHERE CodUtilizador = ?");
        params.emplace_back(storedCode);
        db.exec(sql, params);
        db.exec(QStringLiteral("UPDATE TAcessos SET CodUtilizador = ? WHERE CodUtilizador = ?"), {user.code, storedCode});
        if (session.userCode == storedCode) {
            session.userCode = user.code;
            session.userName = user.name;
        }
    } else {
        // Rights rows left behind under this code belong to nobody.
        db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ?"), {user.code});
        const auto keys = db.query(QStringLiteral("SELECT Opcao FROM TOpcao ORDER BY Opcao"));
        for (const db::Row& k : keys)
            db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                                   "VALUES (?, ?, 0, 0, 0, 0)"),
                    {user.code, k.text(u"Opcao")});
        db.exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome, Senha, NivelUtilizador, "
                               "PermiteGerarMovBancario, LMMais, Ativo, LumiroOnline, Lingua) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {user.code, user.name, password::hash(password), user.level, flag(user.geraMovBancario),
                 flag(user.lmMais), flag(user.ativo), flag(user.lumiroOnline), user.language});
    }
    writeRights(db, user.code, grid);
    tx.commit();
}

int UserRecord::remove(db::Database& db, const QString& code)
{
    const auto user = load(db, code);
    if (user && isBuiltIn(*user))
        return txt::OUtilizadorQuelbarNaoPodeSer;
    if (!user)
        return txt::UtilizadorInexistente;
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ?"), {code});
    db.exec(QStringLiteral("DELETE FROM TUtilizador WHERE CodUtilizador = ?"), {code});
    tx.commit();
    return 0;
}

// --- Rights window -------------------------------------------------------------

QStringList AccessRights::userNames(db::Database& db)
{
    QStringList names;
    db.forEach(QStringLiteral("SELECT Nome FROM TUtilizador ORDER BY Nome"), {}, [&names](const db::Row& r) {
        names << r.text(u"Nome");
        return true;
    });
    return names;
}

std::optional<QString> AccessRights::codeOfName(db::Database& db, const QString& name)
{
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE Nome = ?") + kCodeOrder, {name});
    if (!row)
        return std::nullopt;
    return row->text(u"CodUtilizador");
}

void AccessRights::save(db::Database& db, const QString& code, const std::vector<RightsGridRow>& rows)
{
    db::Transaction tx(db);
    for (const RightsGridRow& r : rows)
        db.exec(QStringLiteral("UPDATE TAcessos SET Consultar = ?, Alterar = ?, Inserir = ?, Eliminar = ? "
                               "WHERE CodUtilizador = ? AND Menu = ?"),
                {flag(r.rights.consultar), flag(r.rights.alterar), flag(r.rights.inserir), flag(r.rights.eliminar),
                 code, r.key});
    tx.commit();
}

} // namespace lumiro::shell
