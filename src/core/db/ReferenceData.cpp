// The rows a new database starts with. Every value goes in as a bound
// parameter; the texts are UTF-8.
#include "ReferenceData.h"

#include "core/Money.h"
#include "core/db/Schema.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace lumiro::db {

namespace {

// Every literal with a letter outside ASCII (ª, é, ç, á) passes through here, so its bytes are
// read as UTF-8 and reach the database as the letter itself.
QString utf8(const char* s)
{
    return QString::fromUtf8(s);
}

namespace FILE_LOCAL {
// Builds one INSERT from name and value pairs: each pair adds its name and a "?" mark in the same
// step, so the i-th mark always binds the i-th value and no value ever enters the statement's
// text.
void insertRow(Database& db, const QString& table, const std::vector<std::pair<QString, Value>>& columns)
{
    QStringList names;
    QStringList marks;
    Params params;
    for (const auto& [name, value] : columns) {
        // Column names pass through schema::sqlName; the table name is put in as the caller gives
        // it.
        names << schema::sqlName(name);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    // The three-argument QString::arg fills %1, %2 and %3 in a single pass, so a "%2" inside the
    // table name or the joined names is not replaced a second time.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            params);
}
} // namespace FILE_LOCAL

// --- The settings row ----------------------------------------------------------

void seedSettings(Database& db)
{
    // One Value of each kind is made once and reused for every column that takes it; zero, from a
    // default Money, fills the late-payment amounts and all twelve monthly ones.
    const Value no = false;
    const Value yes = true;
    const Value zero = Money();
    std::vector<std::pair<QString, Value>> row{
        {QStringLiteral("AppVer"), schema::appVersion()},
        {QStringLiteral("Moeda"), "Euros"},
        {QStringLiteral("writeLogs"), yes},
        // Confirmations: ask before deleting, cancelling and executing.
        {QStringLiteral("ConfIns"), no},
        {QStringLiteral("ConfAlt"), no},
        {QStringLiteral("ConfElim"), yes},
        {QStringLiteral("ConfImp"), no},
        {QStringLiteral("ConfCanc"), yes},
        {QStringLiteral("ConfExec"), yes},
        // Reserve fund and notices.
        {QStringLiteral("FR"), "P"},
        {QStringLiteral("FRPerc"), Money::fromUnits(10)},
        {QStringLiteral("DiaEmissao"), 1},
        {QStringLiteral("DiasVenc"), 8},
        {QStringLiteral("NomeDocDeb"), utf8("Aviso de débito")},
        {QStringLiteral("AgruparAviso"), no},
        {QStringLiteral("NViasAvisos"), 1},
        {QStringLiteral("NViasRecibos"), 2},
        {QStringLiteral("NViasCreditos"), 2},
        {QStringLiteral("SeqDtAviso"), yes},
        {QStringLiteral("SeqDtRecibo"), yes},
        {QStringLiteral("MensOrc"), utf8("Quota de condomínio - ?")},
        {QStringLiteral("MensFR"), "Fundo de reserva - ?"},
        {QStringLiteral("MensSeg"), "Seguro"},
        {QStringLiteral("IMPRIMEVALORDEBITO"), no},
        // Document designations.
        {QStringLiteral("PermiteRecibosNegativos"), no},
        {QStringLiteral("DescricaoRecibos"), "REEMBOLSO"},
        {QStringLiteral("DescricaoReceitas"), utf8("NOTA DE DÉBITO")},
        // Receiving.
        {QStringLiteral("AlertaSeguro"), yes},
        {QStringLiteral("AlertaContencioso"), yes},
        {QStringLiteral("AlertaActas"), yes},
        {QStringLiteral("PenRecAut"), no},
        {QStringLiteral("Impressora"), ""},
        {QStringLiteral("AbrirGaveta"), no},
        // Bank postings: none automatic.
        {QStringLiteral("ContabilisticoBancario"), yes},
        {QStringLiteral("ActDespMovConf"), no},
        {QStringLiteral("RN"), no},
        {QStringLiteral("RC"), no},
        {QStringLiteral("RT"), no},
        {QStringLiteral("RM"), no},
        {QStringLiteral("RDD"), no},
        {QStringLiteral("RO"), no},
        {QStringLiteral("DN"), no},
        {QStringLiteral("DC"), no},
        {QStringLiteral("DT"), no},
        {QStringLiteral("DM"), no},
        {QStringLiteral("DDD"), no},
        {QStringLiteral("DO"), no},
        {QStringLiteral("EntidadeUnicre"), ""},
        {QStringLiteral("NumeroUltimaAutorizacao"), 0},
        {QStringLiteral("SubEntidadeCTT"), ""},
        {QStringLiteral("RefClienteCTT"), ""},
        // Late-payment defaults: none applied.
        {QStringLiteral("txJuroMora"), zero},
        {QStringLiteral("txJuroComp"), zero},
        {QStringLiteral("TipoPenaliz"), ""},
        {QStringLiteral("PenasPecVFixo"), zero},
        {QStringLiteral("PenasPecAnual"), zero},
    };
    // Adds PenasPecMes1 to PenasPecMes12 after the 56 named columns above, before the columns of
    // the second list.
    for (int month = 1; month <= 12; ++month)
        row.emplace_back(QStringLiteral("PenasPecMes%1").arg(month), zero);
    // The remaining columns, appended after the months: 56 + 12 + 13 = 81 pairs, one INSERT with
    // 81 marks.
    const std::pair<QString, Value> rest[] = {
        {QStringLiteral("NDiasAtraso"), 0},
        {QStringLiteral("DtPenasEmisVenc"), "V"},
        // Agenda reminder at start-up: none.
        {QStringLiteral("AvisoAgenda"), "N"},
        {QStringLiteral("CodGestorAviso"), nullptr},
        // Correspondence and listings.
        {QStringLiteral("CabCorresp"), "L"},
        {QStringLiteral("Imprime"), no},
        {QStringLiteral("Local"), ""},
        {QStringLiteral("RodapeDocumentos"), utf8("Administração ao cuidado de")},
        {QStringLiteral("AlinhaLogoEsq"), no},
        {QStringLiteral("MudaSinal"), no},
        {QStringLiteral("CodTexto"), 0},
        {QStringLiteral("Ordenacao"), "C"},
        {QStringLiteral("CS"), ""},
    };
    row.insert(row.end(), std::begin(rest), std::end(rest));
    // One call writes one TSetup row; nothing here checks whether a row is already there.
    FILE_LOCAL::insertRow(db, QStringLiteral("TSetup"), row);
}

// The managing company's row must exist; its data is typed by the user.
void seedCompany(Database& db)
{
    // The row follows the schema's own column list for TLicenca, so a column added there is seeded
    // without a change here: a Text column gets an empty QString, any other type a null Value(). A
    // table with a text column and a numeric one gets ('', null).
    std::vector<std::pair<QString, Value>> row;
    for (const schema::Column& c : schema::table(QStringLiteral("TLicenca"))->columns)
        row.emplace_back(c.name, c.type == schema::Type::Text ? Value(QString()) : Value());
    FILE_LOCAL::insertRow(db, QStringLiteral("TLicenca"), row);
}

// --- Forms of address, in the order the combos list them ---------------------

const char* const kFormsOfAddress[] = {
    "Arq.", "Arqª.", "Dr.", "Drª.", "Eng.", "Engª.", "Prof.", "Profª.", "Sr.", "Srª.", "Sr/Srª",
};

// Eleven forms, one INSERT each, in the array's order; the feminine forms need utf8 for their ª.
void seedFormsOfAddress(Database& db)
{
    for (const char* form : kFormsOfAddress)
        db.exec(QStringLiteral("INSERT INTO TFormasTratamento (Descricao) VALUES (?)"), {utf8(form)});
}

// --- Portuguese bank codes read by the cheque reader -------------------------

struct BankCode {
    // The bank code stays text, so its leading zeros survive: "0040" is stored as written, not as
    // 40.
    const char* codigo;
    const char* banco;
    const char* sigla;
};

// One row of TBancos per entry, written by seedBankCodes: code, name, short name.
const BankCode kBankCodes[] = {
    {"0040", "ABN AMRO Bank", "ABN"},
    {"0008", "Banco Africano de Investimentos", "BAI"},
    {"0014", "Banco Alves Ribeiro", "BAR"},
    {"0066", "Banco Atlântico", "BA"},
    {"0019", "Banco Bilbao Vizcaya Argentaria", "BBVA"},
    {"0010", "Banco BPI", "BBPI"},
    {"0084", "Banco Cetelem", "Cetelem"},
    {"0012", "Banco Comercial dos Açores", "BCA"},
    {"0033", "Banco Comercial Português - Millennium", "BCP-Mill"},
    {"0061", "Banco de Investimento Global", "BIG"},
    {"0049", "Banco de Investimento Imobiliário", "BII"},
    {"0011", "Banco de Negócios Argentaria", "BNA"},
    {"0001", "Banco de Portugal", "BP"},
    {"0022", "Banco do Brasil", "BB"},
    {"0086", "Banco Efisa", "Efisa"},
    {"0007", "Banco Espírito Santo", "BES"},
    {"0047", "Banco Espírito Santo de Investimento", "BESI"},
    {"0041", "Banco Expresso Atlântico", "BEA"},
    {"0048", "Banco Finantia", "Finantia"},
    {"0031", "Banco Internacional de Crédito", "BIC"},
    {"0085", "Banco Itaú", "Itaú"},
    {"0060", "Banco Madesant", "Madesant"},
    {"0069", "Banco Mais", "Mais"},
    {"0023", "Banco ActivoBank", "ActivBank7"},
    {"0013", "Banco Nacional Ultramarino", "BNU"},
    {"0156", "Banco Popular Espanhol", "BPE"},
    {"0064", "Banco Português de Gestão", "BPG"},
    {"0027", "Banco Português de Investimento", "BPI"},
    {"0089", "Banco Privado Português", "BPP"},
    {"0067", "Banco Rural Europa", "BRE"},
    {"0018", "Banco Santander Totta", "Santander"},
    {"0063", "Banif - Banco de Investimento", "BANIF-BI"},
    {"0038", "Banco Internacional do Funchal", "BANIF"},
    {"0090", "Bank Boston Latino Americano", "Boston"},
    {"0173", "Banque Priveé Edmond de Rothschild Luxembourg", "BPERL"},
    {"0070", "Banque PSA Finance", "PSA Financ"},
    {"0032", "Barclays Bank", "Barclays"},
    {"0065", "Banco Electrónico de Serviço Total", "BEST"},
    {"0500", "Bank Brussels Lambert", "BBL"},
    {"0078", "Banco Comercial Português de Investimento", "BCPI"},
    {"0172", "BMW Bank", "BMW Bank"},
    {"0046", "Banco Nacional de Crédito Imobiliário", "BNC"},
    {"0034", "BNP Paribas", "Paribas"},
    {"0079", "Banco Português Negócios", "BPN"},
    {"0081", "Banco Santander de Negócios", "BSN"},
    {"0025", "Caixa - Banco de Investimento", "Caixa BI"},
    {"0045", "Caixa Central de Crédito Agrícola Mútuo", "CCCAM"},
    {"5340", "Caixa Central de Crédito Agrícola Mútuo de Torres Vedras", "CCCAM-TV"},
    {"5180", "Caixa Central de Crédito Agrícola Mútuo de Leiria", "CCCAM-L"},
    {"0036", "Caixa Económica Montepio Geral", "Montepio"},
    {"0035", "Caixa Geral de Depósitos", "CGD"},
    {"0170", "Caja de Ahorros de Galicia", "CAG"},
    {"0092", "Caja de Ahorros Municipal de Vigo - CaixaVigo", "CaixaVigo"},
    {"0099", "Caja de Ahorros de Salamanca y Soria", "CASS"},
    {"0168", "Caja de Ahorros y Monte de Piedad de Madrid", "CAMPM"},
    {"0091", "Central - Banco de Investimento", "Central-BI"},
    {"0169", "Citibank International", "Citibank"},
    {"0021", "Comp. Geral de Crédito Predial Português", "CG-CPP"},
    {"0044", "Credibanco - Banco de Crédito Pessoal", "Credibanco"},
    {"0016", "Credifin - Banco de Crédito ao Consumo", "Credifin"},
    {"0043", "Deutsche Bank - Portugal", "Deut-PT"},
    {"0149", "Deutsche Bank Credit", "Deutsche"},
    {"0158", "Dresdner Bank Luxembourg", "Dresdner"},
    {"0082", "FCE Bank", "FCE Bank"},
    {"0076", "Finibanco", "Finibanco"},
    {"0029", "Fortis Bank", "Fortis"},
    {"0073", "Interbanco", "Interbanco"},
    {"0171", "Renault Credit International", "Renault"},
    {"0165", "Rheinhp-Rheinische Hipothekenbank", "Rheinhp"},
    {"0003", "Sanpaolo Imibank", "Sanpaolo"},
    {"0088", "Selectibail", "Select"},
    {"0004", "Sygma Banque", "Sygma"},
    {"0167", "The Chase Manhattan Bank", "Chase"},
    {"0072", "Universo - Banco Directo", "Universo"},
};

// One bound INSERT per bank, in the array's order.
void seedBankCodes(Database& db)
{
    for (const BankCode& b : kBankCodes)
        db.exec(QStringLiteral("INSERT INTO TBancos (Codigo, Banco, Sigla) VALUES (?, ?, ?)"),
                {utf8(b.codigo), utf8(b.banco), utf8(b.sigla)});
}

// --- Creditor banks of the direct-debit system -------------------------------
// Both databases hold a copy: the main one is what the direct-debit windows
// read. No file has been sent yet: no date, sequence 0, no file name.

struct CreditorBank {
    // Fields in the order the INSERTs of seedCreditorBanks bind them: code, short name, name,
    // identification.
    const char* codigo;
    const char* sigla;
    const char* nome;
    const char* identificacao;
};

// Each entry is written twice, once to the accounts copy and once to the main one; identificacao
// is an empty text for every entry but one.
const CreditorBank kCreditorBanks[] = {
    {"0007", "BES", "Banco Espírito Santo", ""},
    {"0010", "BPI", "Banco BPI", ""},
    {"0012", "BCA", "Banco Comercial dos Açores SA", ""},
    {"0018", "TOTTA", "Banco Totta & Açores", ""},
    {"0019", "BVA", "Banco B. V. Argentaria", ""},
    {"0021", "CPP", "Crédito Predial Português", ""},
    {"0023", "ACTIVOBANK", "Banco ACTIVOBANK Portugal, SA", ""},
    {"0027", "BPINV", "Banco Português de Investimento", ""},
    {"0030", "SANTANDER", "Banco Santander Portugal", ""},
    {"0031", "BIC", "Banco Internacional de Crédito", ""},
    {"0032", "BARCLAYS", "Barclays Bank", ""},
    {"0033", "BCP", "Banco Comercial Português", ""},
    {"0035", "CGD", "Caixa Geral de Depósitos", "00003501"},
    {"0036", "MONTEPIO", "MOntepio Geral", ""},
    {"0038", "BANIF", "Banco Internacional do Funchal, S.A.", ""},
    {"0041", "ATLÂNTICO", "Banco Expresso Atlântico", ""},
    {"0045", "CCCAM", "Caixa Central de Crédito Agrícola Mútuo", ""},
    {"0046", "BCI", "Banco Nacional de Crédito Imobiliário", ""},
    {"0049", "BII", "Banco de Investimento Imobiliário", ""},
    {"0065", "BEST", "Banco Electrónico de Serviço Total", ""},
    {"0076", "FINIBANCO", "FINIBANCO S.A.", ""},
    {"0078", "BCPI", "Banco Comercial Português de Investimento", ""},
    {"0079", "BPN", "Banco Português de Negócios", ""},
    {"0169", "CITIBANK", "CitiBank", ""},
};

void seedCreditorBanks(Database& db)
{
    for (const CreditorBank& b : kCreditorBanks) {
        // Built once and bound to both INSERTs below: the seven values match by position two
        // different column lists, so the last three fill DataUltimoEnvio, UltimaSequencia and
        // UltimoFicheiro in one table and the three RAD columns in the other.
        const Params row{utf8(b.codigo), utf8(b.sigla), utf8(b.nome), utf8(b.identificacao), nullptr, 0, QString()};
        // The "contas." prefix names the accounts tables (the schema contas on the server); the
        // unqualified name below is the main database's copy.
        db.exec(QStringLiteral("INSERT INTO contas.TInstituicoesCredito (Codigo, Sigla, Nome, Identificacao, "
                               "DataUltimoEnvio, UltimaSequencia, UltimoFicheiro) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                row);
        db.exec(QStringLiteral("INSERT INTO TInstituicoesCredito (Codigo, Sigla, Nome, Identificacao, "
                               "DataUltimoEnvioRAD, UltimaSequenciaRAD, UltimoFicheiroRAD) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                row);
    }
}

// --- Bank-account types and entity types -------------------------------------

struct AccountType {
    // The code is written into CodTipoConta explicitly, so the four types keep the numbers 1 to 4
    // given here.
    int code;
    const char* nome;
};

const AccountType kAccountTypes[] = {
    {1, "Conta à ordem"},
    {2, "Conta a prazo"},
    {3, "Conta poupança condomínio"},
    {4, "Conta de uso geral"},
};

} // namespace

// Outside the unnamed namespace, unlike its neighbours, so code outside this file can call it as
// well.
void seedAccountTypes(Database& db)
{
    for (const AccountType& a : kAccountTypes)
        db.exec(QStringLiteral("INSERT INTO contas.TTipoConta (CodTipoConta, Nome) VALUES (?, ?)"), {a.code, utf8(a.nome)});
}

namespace {

// The type given to the contacts that were builders.
void seedEntityTypes(Database& db)
{
    // A single row, with the description as a bound text.
    db.exec(QStringLiteral("INSERT INTO TTipo (Descricao) VALUES (?)"), {"Construtor"});
}

// --- Rights keys and the built-in administrator ------------------------------

const char* const kRightsKeys[] = {
    "Accao", "ActSeguro", "Agenda", "Assembleia", "Aviso", "Companhia", "Condominio", "Conferir movimentos",
    "Conta", "Contacto", "ContasCorrentes", "Copias de Seguranca", "Credito", "Despesa", "Equipamentos", "EstadoContencioso",
    "Fornecedor", "Fraccao", "Gestor", "Lancamentos", "Licenca", "Listagem Contas", "Listagens", "Movimentos bancários",
    "Ocorrencias", "Orcamento", "Pagador", "Parametros", "ProcAvisos", "Processamento", "Procurador", "QuadrosResumo",
    "Recebimentos", "Recibo", "Relatorios", "Rubrica", "SegFraccoes", "Seguro", "Texto", "Tipo", "TipoConta",
    "TipoEquipamento", "TipoIntervencao", "TipoOcorrencia", "Utilizador", "Zona",
};

// The two keys that older databases received together carry one blank in
// Cod_Opcao; the column is kept but not read.
bool keyWithBlankCode(const QString& key)
{
    // An exact, case-sensitive match on the two keys; every other key gets a null Cod_Opcao.
    return key == QLatin1String("Lancamentos") || key == QLatin1String("Copias de Seguranca");
}

// Held as text and bound as text in both TUtilizador and TAcessos, so the two tables get the same
// value "1".
const char* const kAdministratorCode = "1";

// One TOpcao row per key, in the array's order: 46 keys.
void seedRights(Database& db)
{
    for (const char* k : kRightsKeys) {
        // utf8 matters for "Movimentos bancários", the one key with an accent.
        const QString key = utf8(k);
        db.exec(QStringLiteral("INSERT INTO TOpcao (Opcao, Cod_Opcao) VALUES (?, ?)"),
                {key, keyWithBlankCode(key) ? Value(QStringLiteral(" ")) : Value()});
    }
}

// The built-in administrator: code "1", level 5. Its password is left empty;
// the program makes the administrator choose one at the first start.
void seedAdministrator(Database& db)
{
    // Sets nine columns by name; columns not listed get whatever the table gives them by default.
    // NivelUtilizador 5 is the level the comment above names.
    FILE_LOCAL::insertRow(db, QStringLiteral("TUtilizador"),
              {{QStringLiteral("CodUtilizador"), kAdministratorCode},
               {QStringLiteral("Nome"), "Quelbar"},
               {QStringLiteral("Senha"), nullptr},
               {QStringLiteral("NivelUtilizador"), 5},
               {QStringLiteral("Lingua"), "PT"},
               {QStringLiteral("Ativo"), true},
               {QStringLiteral("PermiteGerarMovBancario"), false},
               {QStringLiteral("LMMais"), true},
               {QStringLiteral("LumiroOnline"), true}});
    // One TAcessos row per rights key, with all four rights set to 1: the administrator of a new
    // database can consult, change, insert and delete everywhere, the four keys that upgrades add
    // included.
    for (const char* k : kRightsKeys)
        db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {kAdministratorCode, utf8(k), 1, 1, 1, 1});
}

} // namespace

// Adds a rights key to an existing database and gives every user present a row of access to it.
// The count check makes it idempotent: a key already in TOpcao, seeded or added by an earlier
// upgrade, returns at once and adds no second row for anyone.
void addRightsKey(Database& db, const QString& key, bool consult)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao WHERE Opcao = ?"), {key}).toInt() > 0)
        return;
    // Cod_Opcao is not named, so it takes the column's default.
    db.exec(QStringLiteral("INSERT INTO TOpcao (Opcao) VALUES (?)"), {key});
    // INSERT ... SELECT writes one row per user already in TUtilizador: with three users and
    // consult true, three rows (user, key, 1, 0, 0, 0); with consult false, every right is 0.
    db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                           "SELECT CodUtilizador, ?, ?, 0, 0, 0 FROM TUtilizador"),
            {key, consult ? 1 : 0});
}

// Each step runs when the database's revision is below the one that brought it, so a database
// skipping several revisions gets every step it missed. From 7: all four steps; from 11: the
// Listagens and QuadrosResumo keys and the marking of every row; from 14 or above: nothing.
void upgradeReferenceData(Database& db, int fromRevision)
{
    // The current-account listings: every user could open them before.
    if (fromRevision < 8)
        addRightsKey(db, QStringLiteral("ContasCorrentes"), true);
    // The year-end reports: every user could open them before.
    if (fromRevision < 11)
        addRightsKey(db, QStringLiteral("Relatorios"), true);
    // The miscellaneous listings and the summary tables: every user could
    // open them before.
    if (fromRevision < 14) {
        // The two keys arrive together at revision 14, each with consulting allowed to every user
        // present.
        addRightsKey(db, QStringLiteral("Listagens"), true);
        addRightsKey(db, QStringLiteral("QuadrosResumo"), true);
    }
    // Rows written before the writes were marked (or whose marks an earlier
    // revision kept for fewer problems): the start-up checks read every row
    // of each kind once.
    if (fromRevision < 12)
        schema::markEveryRow(db);
}

// Fills a new, empty database. seedRights runs before seedAdministrator, so the administrator's
// TAcessos rows name keys already in TOpcao; the 46 keys already include the four that
// upgradeReferenceData adds, so a new database needs none of those steps.
void seedReferenceData(Database& db)
{
    seedSettings(db);
    seedCompany(db);
    seedFormsOfAddress(db);
    seedBankCodes(db);
    seedCreditorBanks(db);
    seedAccountTypes(db);
    seedEntityTypes(db);
    seedRights(db);
    seedAdministrator(db);
}

} // namespace lumiro::db
