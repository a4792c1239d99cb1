// The schema definition: every table of the main and accounts databases,
// with its columns, key and indexes. Index names are those callers use.
//
// Column names that are reserved words of an engine keep their name; the DDL
// and every statement that names them must quote them:
//   DO    TSetup.DO (automatic bank posting of expenses paid by "Outra");
//         reserved in PostgreSQL, a keyword in SQLite.
//
// Column types:
//   - every amount, rate, percentage, per-mille value, area or capital is
//     Money (fixed point, four decimals), never a binary floating point;
//   - codes, counters, keys and other whole numbers are Integer;
//   - times of day are five-character texts "hh:mm";
//   - text sizes are the longest text the program writes; the engines do not
//     enforce them.
// There are no relations between tables: the program keeps references and
// cascades deletions itself.
#include "core/db/Schema.h"

#include <initializer_list>

namespace lumiro::db::schema {

namespace {

using Names = std::initializer_list<const char*>;

QStringList names(Names list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n);
    return out;
}

// Short builders that keep the table list readable.
Column text(const char* name, int size = 50) { return {QString::fromLatin1(name), Type::Text, size, false, {}}; }
Column memo(const char* name) { return {QString::fromLatin1(name), Type::Memo, 0, false, {}}; }
Column integer(const char* name) { return {QString::fromLatin1(name), Type::Integer, 0, false, {}}; }
Column money(const char* name) { return {QString::fromLatin1(name), Type::Money, 0, false, {}}; }
Column boolean(const char* name) { return {QString::fromLatin1(name), Type::Boolean, 0, false, {}}; }
Column date(const char* name) { return {QString::fromLatin1(name), Type::Date, 0, false, {}}; }
Column dateTime(const char* name) { return {QString::fromLatin1(name), Type::DateTime, 0, false, {}}; }
Column autoNumber(const char* name) { return {QString::fromLatin1(name), Type::AutoNumber, 0, true, {}}; }
Column key(Column c) { c.notNull = true; return c; }
Column withDefault(Column c, Value v) { c.defaultValue = std::move(v); return c; }
Index index(const char* name, Names columns) { return {QString::fromLatin1(name), names(columns), false}; }
Index uniqueIndex(const char* name, Names columns) { return {QString::fromLatin1(name), names(columns), true}; }

Table mainTable(const char* name, std::vector<Column> columns, Names primaryKey, std::vector<Index> indexes = {})
{
    return {QString::fromLatin1(name), Store::Main, std::move(columns), names(primaryKey), std::move(indexes)};
}

Table accountsTable(const char* name, std::vector<Column> columns, Names primaryKey, std::vector<Index> indexes = {})
{
    return {QString::fromLatin1(name), Store::Accounts, std::move(columns), names(primaryKey), std::move(indexes)};
}

std::vector<Column> join(std::initializer_list<std::vector<Column>> parts)
{
    std::vector<Column> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Who created and who last changed a document, and when.
std::vector<Column> auditColumns()
{
    return {text("CriadoPor", 2), dateTime("CriadoEm"), text("AlteradoPor", 2), dateTime("AlteradoEm")};
}

// One flag per month (March is spelt without its cedilla).
std::vector<Column> monthColumns()
{
    return {boolean("Janeiro"), boolean("Fevereiro"), boolean("Marco"),    boolean("Abril"),
            boolean("Maio"),    boolean("Junho"),     boolean("Julho"),    boolean("Agosto"),
            boolean("Setembro"), boolean("Outubro"),  boolean("Novembro"), boolean("Dezembro")};
}

// Late-payment settings: the settings row holds the defaults that a new
// condominium copies into its own row.
std::vector<Column> penaltyColumns()
{
    return {money("txJuroMora"),     money("txJuroComp"),     text("TipoPenaliz", 1),
            money("PenasPecVFixo"),  money("PenasPecAnual"),
            money("PenasPecMes1"),   money("PenasPecMes2"),   money("PenasPecMes3"),  money("PenasPecMes4"),
            money("PenasPecMes5"),   money("PenasPecMes6"),   money("PenasPecMes7"),  money("PenasPecMes8"),
            money("PenasPecMes9"),   money("PenasPecMes10"),  money("PenasPecMes11"), money("PenasPecMes12"),
            integer("NDiasAtraso"),  text("DtPenasEmisVenc", 1)};
}

std::vector<Table> buildTables()
{
    std::vector<Table> t;

    // --- Settings, company, users and access rights ---------------------------
    t.push_back(mainTable("TSetup", join({{
        text("AppVer", 7), text("Moeda", 20), boolean("writeLogs"),
        boolean("ConfIns"), boolean("ConfAlt"), boolean("ConfElim"), boolean("ConfImp"), boolean("ConfCanc"),
        boolean("ConfExec"),
        text("FR", 1), money("FRPerc"), integer("DiaEmissao"), integer("DiasVenc"), text("NomeDocDeb"),
        boolean("AgruparAviso"), integer("NViasAvisos"), integer("NViasRecibos"), integer("NViasCreditos"),
        boolean("SeqDtAviso"), boolean("SeqDtRecibo"),
        text("MensOrc", 100), text("MensFR", 100), text("MensSeg", 100), boolean("IMPRIMEVALORDEBITO"),
        boolean("PermiteRecibosNegativos"), text("DescricaoRecibos"), text("DescricaoReceitas"),
        boolean("AlertaSeguro"), boolean("AlertaContencioso"), boolean("AlertaActas"), boolean("PenRecAut"),
        text("Impressora"), boolean("AbrirGaveta"),
        boolean("ContabilisticoBancario"), boolean("ActDespMovConf"),
        boolean("RN"), boolean("RC"), boolean("RT"), boolean("RM"), boolean("RDD"), boolean("RO"),
        boolean("DN"), boolean("DC"), boolean("DT"), boolean("DM"), boolean("DDD"), boolean("DO"),
        text("EntidadeUnicre", 10), integer("NumeroUltimaAutorizacao"), text("SubEntidadeCTT", 10),
        text("RefClienteCTT", 5)},
        penaltyColumns(),
        {text("AvisoAgenda", 1), text("CodGestorAviso", 2),
         text("CabCorresp", 1), boolean("Imprime"), text("Local"), text("RodapeDocumentos"),
         boolean("AlinhaLogoEsq"), boolean("MudaSinal"),
         integer("CodTexto"), text("Ordenacao", 1), text("CS")}}),
        {}));
    t.push_back(mainTable("TLicenca",
        {text("Nome", 100), text("Morada", 255), text("Telefone"), text("Fax"), text("Email", 100),
         integer("NContribuinte"), text("CapSocial", 30), text("CRC"), text("APEGAC", 10),
         text("LMMaisEmail"), text("LMMaisCentral"), text("LMMaisPagamentos")},
        {}));
    t.push_back(mainTable("TUtilizador",
        {key(text("CodUtilizador", 2)), text("Nome"), text("Senha", 20), integer("NivelUtilizador"),
         withDefault(text("Lingua", 2), "PT"), boolean("Ativo"), boolean("PermiteGerarMovBancario"),
         boolean("LMMais"), boolean("LumiroOnline")},
        {"CodUtilizador"},
        {index("Nome", {"Nome"})}));
    t.push_back(mainTable("TOpcao",
        {key(text("Opcao")), text("Cod_Opcao", 10)},
        {"Opcao"}));
    t.push_back(mainTable("TAcessos",
        {key(text("CodUtilizador", 2)), key(text("Menu")),
         withDefault(integer("Consultar"), 0), withDefault(integer("Alterar"), 0),
         withDefault(integer("Inserir"), 0), withDefault(integer("Eliminar"), 0)},
        {"CodUtilizador", "Menu"},
        {index("Utilizador", {"CodUtilizador"})}));

    // --- Reference tables: forms of address, bank codes, creditor banks -------
    t.push_back(mainTable("TFormasTratamento",
        {autoNumber("ID"), text("Descricao", 10)},
        {"ID"}));
    // The longest bank name of the reference rows has 56 characters.
    t.push_back(mainTable("TBancos",
        {autoNumber("ID"), text("Codigo", 40), text("Banco", 60), text("Sigla", 40)},
        {"ID"}));
    // The copy the direct-debit windows read; the accounts database has its own.
    t.push_back(mainTable("TInstituicoesCredito",
        {key(text("Codigo", 4)), text("Sigla", 10), text("Nome"), text("Identificacao", 8),
         date("DataUltimoEnvioRAD"), integer("UltimaSequenciaRAD"), text("UltimoFicheiroRAD", 20)},
        {"Codigo"}));

    // --- Condominiums, zones, fractions and document counters ------------------
    t.push_back(mainTable("TCondominio", join({{
        key(text("CodCondominio", 4)), text("Nome"), text("Morada", 255), text("NContribuinte", 20),
        text("Estado", 1), integer("Exercicio"), integer("PagOrcamento"), integer("PagFR"), text("FR", 1),
        money("FRPerc"), integer("DiaEmisAviso"), integer("DiaVenc"), date("DtAdmissao"), date("DtConstrucao"),
        text("CodGestor", 2), integer("CodConstrutor"), memo("Obs"), text("ArtigoMatricial", 10),
        money("ValorMatricial"), date("DtPropHoriz"), text("CartorioNotarial"), text("Livro", 10),
        text("Folhas", 10), text("Financas"), text("DescPredial", 15), text("NLicencaHabitab", 10),
        date("DtLicencaHabitab"), text("CamaraLicencaHabitab"), text("NProcessoConstr", 10),
        text("ConservatoriaRegistoPredial"), text("FreguesiaRegistoPredial"), text("IdentificadorLocalEDP"),
        text("NumeroClienteSMAS"), text("Senha_Financas", 255), text("Latitude"), text("Longitude"),
        text("IDCredor", 6), withDefault(boolean("FormatoPS2"), true)},
        penaltyColumns(),
        {integer("NZonas"), integer("NFraccoes"), money("Permilagem"), money("PermSeg"), integer("NFracSegur")}}),
        {"CodCondominio"},
        {index("Nome", {"Nome"})}));
    t.push_back(mainTable("TContador",
        {key(text("CodCondominio", 4)), withDefault(integer("NAviso"), 0), withDefault(integer("NRecibo"), 0),
         withDefault(integer("NCredito"), 0), withDefault(integer("NDespesa"), 0),
         withDefault(integer("NReceita"), 0)},
        {"CodCondominio"}));
    t.push_back(mainTable("TZona",
        {autoNumber("CodZona"), text("CodCondominio", 4), text("Nome"), text("Morada", 255),
         money("SaldoInicial"), money("SaldoInicialFR"), integer("NFraccoes"), money("Permilagem"),
         withDefault(money("PermilagemAux1"), 0), withDefault(money("PermilagemAux2"), 0), money("PermSeg"),
         integer("NFracSeg")},
        {"CodZona"},
        {index("Nome", {"Nome", "CodCondominio"})}));
    t.push_back(mainTable("TFraccao",
        {key(text("CodFraccao", 4)), key(text("CodCondominio", 4)), text("Nome", 30), integer("CodZona"),
         integer("CodProprietario"), integer("CodInquilino"), money("Permilagem"),
         withDefault(money("PermilagemAux1"), 0), withDefault(money("PermilagemAux2"), 0), money("Area"),
         integer("NActas"), integer("NVotos"), money("QuotaOrc"), money("QuotaFR"), money("QuotaSeg"),
         text("ActualOrc", 1), text("ActualFR", 1), text("ActualSeg", 1),
         money("PercOrc_Prop"), money("PercSeg_Prop"), money("PercFr_Prop"), money("PercExtr_Prop"),
         withDefault(money("PremioSeguroIndividual"), 0), integer("CodEstadoContenc"), date("DtInicioContenc"),
         memo("Obs"), boolean("PagaSegColect"), integer("CodCompanhia"), text("NApolice", 25),
         date("DtExpiracao"), money("CapitalIndivid"), date("DtApresentSeg"), money("CapitalPagar"),
         money("CapitalObrigat")},
        {"CodFraccao", "CodCondominio"},
        {index("Nome", {"Nome"}), index("CodCondominio", {"CodCondominio"}),
         // A condominium's fractions by zone (the current accounts by zone).
         index("Zona", {"CodCondominio", "CodZona"})}));

    // --- Entities: payers, proxies, third parties, contacts and their types ----
    t.push_back(mainTable("TPagador",
        {autoNumber("CodPagador"), text("Nome"), text("FormaTratamento", 10), integer("CodTipo"),
         text("NContribuinte", 20), integer("TipoDoc"), text("BIPagador", 16), text("Morada", 255),
         text("MoradaFact", 255), text("Telefones", 150), text("Email", 100), text("Email1", 100),
         text("Email2", 100), date("DtNascimento"), text("Profissao"), integer("EstadoCivil"),
         text("Conjuge"), text("BIConjuge", 10), date("DtNascimentoConjuge"), text("NContribuinteConjuge", 20),
         text("Matriculas", 255), memo("Obs"), integer("CodProcurador"), text("Referencia", 15), text("Banco"),
         text("NConta", 12), text("NIB", 25), withDefault(boolean("LMMaisEmail"), false),
         withDefault(boolean("LMMaisCarta"), true)},
        {"CodPagador"},
        {index("Nome", {"Nome"}), index("NContribuinte", {"NContribuinte"}), index("Referencia", {"Referencia"}),
         // The list's orders, read block by block (the notes are not indexed).
         index("ListaNome", {"Nome", "CodPagador"}), index("ListaTelefones", {"Telefones", "Nome", "CodPagador"})}));
    t.push_back(mainTable("TProcurador",
        {autoNumber("CodProcurador"), text("Nome"), text("Morada", 255), text("NContribuinte", 20),
         text("Telefones", 150), text("Email", 100), text("Email1", 100), text("Email2", 100), memo("Obs"),
         text("FormaTratamento", 10)},
        {"CodProcurador"},
        {index("Nome", {"Nome"}), index("NContribuinte", {"NContribuinte"}),
         index("ListaNome", {"Nome", "CodProcurador"}),
         index("ListaContribuinte", {"NContribuinte", "Nome", "CodProcurador"})}));
    t.push_back(mainTable("TFornecedor",
        {autoNumber("CodFornecedor"), text("Nome"), text("Morada", 255), text("NContribuinte", 20),
         text("Telefones", 150), text("Contacto"), integer("CodTipo"), money("Comissao"), memo("Obs"),
         text("Email", 100), text("Email1", 100), text("Email2", 100), text("FormaTratamento", 10),
         text("NIB")},
        {"CodFornecedor"},
        {index("Nome", {"Nome"}), index("NContribuinte", {"NContribuinte"}),
         index("ListaNome", {"Nome", "CodFornecedor"}),
         index("ListaTelefones", {"Telefones", "Nome", "CodFornecedor"})}));
    t.push_back(mainTable("TContacto",
        {autoNumber("CodContacto"), text("Nome"), integer("CodTipo"), text("NContribuinte", 20),
         text("Morada", 255), text("Telefone", 150), memo("Obs"), text("Email", 100), text("Email1", 100),
         text("Email2", 100), text("FormaTratamento", 10)},
        {"CodContacto"},
        {index("Nome", {"Nome"}), index("ListaNome", {"Nome", "CodContacto"}),
         index("ListaTelefone", {"Telefone", "Nome", "CodContacto"})}));
    t.push_back(mainTable("TContCond",
        {key(integer("CodContacto")), key(text("CodCondominio", 4))},
        {"CodContacto", "CodCondominio"}));
    // Builders of older versions, moved into the contacts; kept empty.
    t.push_back(mainTable("TConstrutor",
        {autoNumber("CodConstrutor"), text("Nome"), text("Morada", 255), text("NContribuinte", 20),
         text("Telefones", 150), text("Contacto"), memo("Obs")},
        {"CodConstrutor"}));
    t.push_back(mainTable("TTipo",
        {autoNumber("CodTipo"), text("Descricao")},
        {"CodTipo"},
        {index("Descricao", {"Descricao"})}));
    t.push_back(mainTable("TRubrica",
        {autoNumber("CodRubrica"), text("Nome"), integer("NOrdem"), boolean("DESPESA"), boolean("RECEITA"),
         boolean("IRS")},
        {"CodRubrica"},
        {index("Nome", {"Nome"})}));
    // Sub-headings of older versions; nothing writes them any more.
    t.push_back(mainTable("TSubRubrica",
        {autoNumber("CodSubRubrica"), integer("CodRubrica")},
        {"CodSubRubrica"},
        {index("CodRubrica", {"CodRubrica"})}));
    t.push_back(mainTable("TEstadoContenc",
        {autoNumber("CodEstadoContenc"), text("Nome", 30)},
        {"CodEstadoContenc"},
        {index("Nome", {"Nome"})}));

    // --- Budgets -----------------------------------------------------------------
    t.push_back(mainTable("TOrcamento",
        {autoNumber("CodOrcamento"), text("CodCondominio", 4), text("Periodo", 4), date("DtInicio"), date("DtFim"),
         money("ValProp"), money("ValEquit"), money("ValFRProp"), money("ValFREquit"),
         withDefault(boolean("ValLancado"), false)},
        {"CodOrcamento"},
        {index("CodCondominio", {"CodCondominio"}), index("SecundaryKey", {"CodCondominio", "Periodo"})}));
    t.push_back(mainTable("TOrcZona",
        {autoNumber("CodOrcZona"), integer("CodOrcamento"), integer("CodZona"), text("MesesOrc", 12),
         text("MesesFR", 12), money("ValorFR"), text("PagamentoFR", 1), text("ReparticaoFR", 1)},
        {"CodOrcZona"},
        {index("CodOrcamento", {"CodOrcamento"}), index("SecundaryKey", {"CodOrcamento", "CodZona"})}));
    t.push_back(mainTable("TOrcRubrica",
        {autoNumber("CodOrcRubrica"), integer("CodOrcamento"), integer("CodZona"), integer("CodRubrica"),
         money("Valor"), text("Pagamento", 1), text("Reparticao", 1), boolean("Comum"), memo("Obs")},
        {"CodOrcRubrica"},
        {index("CodOrcamento", {"CodOrcamento"}), index("CodRubrica", {"CodRubrica"})}));
    t.push_back(mainTable("TOrcFraccao",
        {autoNumber("CodOrcFraccao"), integer("CodOrcamento"), integer("CodZona"), integer("CodRubrica"),
         text("CodFraccao", 4), money("Valor")},
        {"CodOrcFraccao"},
        {index("SecundaryKey", {"CodOrcamento"})}));
    t.push_back(mainTable("TOrcFraccaoFR",
        {autoNumber("CodOrcFraccaoFR"), integer("CodOrcamento"), integer("CodZona"), text("CodFraccao", 4),
         money("Valor")},
        {"CodOrcFraccaoFR"}));

    // --- Insurance ---------------------------------------------------------------
    t.push_back(mainTable("TCompanhia",
        {autoNumber("CodCompanhia"), text("Nome")},
        {"CodCompanhia"},
        {index("Nome", {"Nome"})}));
    t.push_back(mainTable("TSeguro", join({{
        autoNumber("CodSeguro"), integer("CodCompanhia"), text("CodCondominio", 4), text("NApolice", 25),
        date("DtInicio"), date("DtFim"), text("Pagamento", 1)},
        monthColumns(),
        {boolean("Activa"), memo("Obs")}}),
        {"CodSeguro"}));
    t.push_back(mainTable("TActSeguro",
        {autoNumber("CodActSeguro"), integer("CodSeguro"), money("Obrigat"), money("Capital"), money("Premio"),
         date("DtInicio"), date("dtFim"), date("DtVencimento"), boolean("Activo")},
        {"CodActSeguro"}));
    t.push_back(mainTable("TOrcSegFrac",
        {key(text("CodCondominio", 4)), key(text("CodFraccao", 4)), key(integer("CodActSeguro")),
         integer("CodZona"), integer("CodSeguro"), money("Capital"), money("Premio")},
        {"CodCondominio", "CodFraccao", "CodActSeguro"}));

    // --- Bank accounts of condominiums and direct-debit authorisations ---------
    t.push_back(mainTable("TContaCondom",
        {autoNumber("CodContaCondom"), text("CodCondominio", 4), integer("CodConta"), boolean("ContaPrincipal")},
        {"CodContaCondom"},
        {index("SecundaryKey", {"CodConta", "CodCondominio"})}));
    // IdEntidade holds the payer's code, written by the program.
    t.push_back(mainTable("TAdcsPagadores",
        {key(integer("IdEntidade")), key(text("CodCondominio", 4)), text("NumeroADC", 11), text("EstadoADC", 1),
         text("CodigoSituacao", 2), text("DescricaoSituacao")},
        {"IdEntidade", "CodCondominio"},
        {index("NumeroADC", {"NumeroADC"})}));

    // --- Charge runs and payment notices -------------------------------------------
    t.push_back(mainTable("TProcessamento",
        {autoNumber("CodProcessamento"), text("CodCondominio", 4), text("TipoProc", 1), text("Descricao", 100),
         date("Data"), date("DataVenc"), integer("Mes"), integer("Ano"), text("Exercicio", 4), integer("NProc"),
         money("Valor"), boolean("PluriAnual")},
        {"CodProcessamento"},
        {index("Descricao", {"CodCondominio", "TipoProc"}), index("DescricaoExercicio", {"Descricao", "Exercicio"}),
         index("SecundaryKey", {"CodCondominio", "Mes", "Ano"})}));
    t.push_back(mainTable("TAviso", join({{
        autoNumber("CodAviso"), integer("NAviso"), text("CodCondominio", 4), text("CodFraccao", 4),
        integer("CodZona"), integer("CodPagador"), integer("CodProc"), text("TipoProc", 1), date("DtEmissao"),
        date("DtVencimento"), text("Mes", 2), text("Ano", 4), money("Valor"), money("Debito"),
        text("Descricao", 100)},
        auditColumns()}),
        {"CodAviso"},
        {index("Report", {"CodCondominio", "CodFraccao"}), index("Report1", {"CodProc"}),
         index("SecundaryKey", {"CodCondominio", "NAviso"}), index("NAviso", {"NAviso"}),
         index("CodPagador", {"CodPagador"}), index("CodFraccao", {"CodFraccao"}),
         // The notices of a condominium's month, by fraction (periodic runs),
         // and its newest notice (the order of notice dates).
         index("Mes", {"CodCondominio", "Ano", "Mes", "CodFraccao"}), index("Ultimo", {"CodCondominio", "CodAviso"}),
         // The notice lists newest first, read block by block; a condominium's
         // notices of a payer (the notice list by the payers' names).
         index("DtEmissao", {"DtEmissao", "CodAviso"}), index("ListaPagador", {"CodCondominio", "CodPagador"}),
         // A condominium's notices of a period, by issue or by due date (the
         // current-account listings); the issued sums by kind of charge read
         // without the rows.
         index("EmissaoValor", {"CodCondominio", "DtEmissao", "TipoProc", "Valor"}),
         index("Vencimento", {"CodCondominio", "DtVencimento"}),
         // The notices ledger's orders within a condominium, each ending with the key.
         index("LedgerNumero", {"CodCondominio", "NAviso", "CodAviso"}),
         index("LedgerData", {"CodCondominio", "DtEmissao", "CodAviso"}),
         index("LedgerFraccao", {"CodCondominio", "CodFraccao", "CodAviso"}),
         index("LedgerValor", {"CodCondominio", "Valor", "CodAviso"}),
         index("LedgerDebito", {"CodCondominio", "Debito", "CodAviso"})}));

    // --- Receipts and credits ------------------------------------------------------
    t.push_back(mainTable("TRecibo", join({{
        autoNumber("CodRecibo"), integer("NRecibo"), text("CodCondominio", 4), integer("CodPagador"),
        date("Data"), text("TipoDoc", 1), text("Banco", 40), text("ContaBancaria"), text("NDocumento"),
        money("Valor"), text("TipoPagador", 1)},
        auditColumns()}),
        {"CodRecibo"},
        {index("CodCondominio", {"CodCondominio"}), index("SecundaryKey", {"CodCondominio", "NRecibo"}),
         index("CodPagador", {"CodPagador"}), index("Data", {"CodCondominio", "Data"})}));
    t.push_back(mainTable("TLinhasRecibo",
        {integer("CodRecibo"), integer("CodDoc"), text("TipoDoc", 1), money("Valor")},
        {},
        {// A receipt's lines, read without the rows.
         index("Linhas", {"CodRecibo", "TipoDoc", "CodDoc", "Valor"}), index("CodDoc", {"CodDoc"}),
         // The lines of a notice or of a credit: the document and its kind.
         index("Documento", {"CodDoc", "TipoDoc"})}));
    t.push_back(mainTable("TCredito", join({{
        autoNumber("CodCredito"), integer("NCredito"), text("CodCondominio", 4), text("CodFraccao", 4),
        integer("CodPagador"), integer("NRecibo"), date("Data"), money("Valor"), money("Credito"),
        // A credit note copies its receipt's bank data: as wide as the receipt's.
        text("TipoDoc", 1), text("Banco", 40), text("ContaBancaria"), text("NDocumento"),
        text("Descricao")},
        auditColumns()}),
        {"CodCredito"},
        {index("CodCondominio", {"CodCondominio"}), index("CodCondominio1", {"CodFraccao"}),
         index("SecundaryKey", {"CodCondominio", "NCredito"}), index("NCredito", {"NCredito"}),
         index("CodPagador", {"CodPagador"}), index("Data", {"CodCondominio", "Data"})}));

    // --- Expenses and extraordinary revenues ------------------------------------------
    t.push_back(mainTable("TDespesa", join({{
        autoNumber("CodDespesa"), text("CodCondominio", 4), boolean("E"), integer("NDespesa"),
        withDefault(integer("NReceita"), 0), text("Exercicio", 4), integer("CodRubrica"), integer("CodSubRubrica"),
        integer("CodFornecedor"), integer("CodProc"), text("TipoProc", 1), date("DtDesp"), date("DtVenc"),
        date("DtPag"), money("Valor"), text("NDocumento", 20), text("FormPagam", 1), integer("CodContaBancaria"),
        text("NDocPagam", 20), integer("NidMovimento"), text("Descricao"), boolean("IRS"), boolean("Orcamentada"),
        text("Reparticao", 2)},
        auditColumns()}),
        {"CodDespesa"},
        {index("CodCondominio", {"CodCondominio"}), index("FornDesp", {"CodFornecedor", "NDocumento"}),
         index("CodRubrica", {"CodRubrica"}), index("CodProc", {"CodProc"}),
         // Totals of a condominium's documents, read without the rows.
         index("Totais", {"CodCondominio", "CodDespesa", "Valor"}),
         // A condominium's documents of a period, by date or by date paid.
         index("Data", {"CodCondominio", "DtDesp"}), index("Pagamento", {"CodCondominio", "DtPag"}),
         // The highest number of a condominium's expenses and of its
         // revenues, read by every numbering of one.
         index("NDespesa", {"CodCondominio", "E", "NDespesa"}), index("NReceita", {"CodCondominio", "E", "NReceita"})}));
    // The index named PrimaryKey is neither primary nor unique: a document has
    // one line per zone. Totais sums a document's lines without the rows.
    t.push_back(mainTable("TLinhasDespesa",
        {integer("CodDespesa"), integer("CodZona"), money("Valor")},
        {},
        {index("PrimaryKey", {"CodDespesa"}), index("Totais", {"CodDespesa", "Valor"}),
         index("Zona", {"CodDespesa", "CodZona"})}));

    // The rows written since the start-up checks last ran clean (see
    // changeMarks()): a mark and the key of the row.
    t.push_back(mainTable("TVerificacao",
        {autoNumber("Id"), text("Tabela", 20), integer("Chave")},
        {"Id"},
        {index("Marca", {"Tabela", "Id"})}));

    // --- Correspondence and assemblies -------------------------------------------------
    t.push_back(mainTable("TTextos",
        {autoNumber("CodTexto"), text("NomeTexto"), memo("TextoInicial"), memo("TextoFinal")},
        {"CodTexto"},
        {index("Nome", {"NomeTexto"})}));
    t.push_back(mainTable("TAssembleia",
        {autoNumber("CodAssembleia"), text("CodCondominio", 4), date("Data"), text("Hora", 5), date("DataAlter"),
         text("HoraAlter", 5), date("DataFim"), text("HoraFim", 5), text("Morada", 255), memo("Assunto"),
         memo("TextoFinal"), memo("Deliberacoes"), memo("Obs"), text("Ficheiro", 255), boolean("Extraordinaria")},
        {"CodAssembleia"},
        // A condominium's assemblies, newest first.
        {index("Condominio", {"CodCondominio", "Data", "Hora", "CodAssembleia"})}));
    t.push_back(mainTable("TPresenca",
        {key(integer("CodAssembleia")), key(text("CodFraccao", 4)), key(text("CodCondominio", 4))},
        {"CodAssembleia", "CodFraccao", "CodCondominio"},
        // A fraction's or a condominium's attendance, deleted or looked for.
        {index("Fraccao", {"CodCondominio", "CodFraccao"})}));

    // --- Occurrences, equipment and their types --------------------------------------
    t.push_back(mainTable("TOcorrencia",
        {autoNumber("idOcorrencia"), text("CodCondominio", 4), integer("CodContacto"), date("Data_Ocorrencia"),
         text("Hora_Ocorrencia", 5), text("CodUtilizador", 2), text("TipoContacto", 1), integer("idTipoOcorrencia"),
         memo("Desc_Ocorrencia"), integer("CodFornecedor"), date("Data_Participacao"), text("Hora_Participacao", 5),
         text("Tecnico", 40), date("Data_Intervencao"), text("Hora_intervencao", 5), memo("Obs_intervencao"),
         date("Data_Conclusao"), text("Hora_Conclusao", 5), memo("Desc_Conclusao"), integer("idTipoIntervencao"),
         text("CodEquipamento", 20), money("Custo"), text("Documento", 20), date("DataLancamento")},
        {"idOcorrencia"},
        {index("idTipoOcorrencia", {"idTipoOcorrencia"}), index("DataOcorrencia", {"Data_Ocorrencia", "idOcorrencia"}),
         index("DataParticipacao", {"Data_Participacao", "idOcorrencia"}),
         index("DataIntervencao", {"Data_Intervencao", "idOcorrencia"}),
         index("CondominioOcorrencia", {"CodCondominio", "idOcorrencia"})}));
    t.push_back(mainTable("TTipoOcorrencia",
        {autoNumber("idTipoOcorrencia"), text("Descricao", 40)},
        {"idTipoOcorrencia"},
        {index("Descricao", {"Descricao"})}));
    t.push_back(mainTable("TTipoIntervencao",
        {autoNumber("idTipoIntervencao"), text("Descricao", 40)},
        {"idTipoIntervencao"},
        {index("Descricao", {"Descricao"})}));
    t.push_back(mainTable("TTipoEquipamento",
        {autoNumber("idTipoEquipamento"), text("Descricao", 40)},
        {"idTipoEquipamento"}));
    t.push_back(mainTable("TEquipamento", join({{
        key(text("CodEquipamento", 20)), text("CodCondominio", 4), text("Descricao"), integer("idTipoEquipamento"),
        integer("CodZona"), text("Localizacao", 100), memo("Obs"), date("DataAquisicao"), text("Fabricante"),
        text("DocCompra", 20), integer("CodFornecedor"), date("DataIManutencao")},
        monthColumns()}),
        {"CodEquipamento"},
        {index("idTipoEquipamento", {"idTipoEquipamento"}), index("Descricao", {"Descricao", "CodCondominio"})}));

    // --- Agenda -------------------------------------------------------------------------
    t.push_back(mainTable("TAgenda",
        {autoNumber("CodAgenda"), date("Data"), text("Hora", 5), integer("CodAccao"), text("CodCondominio", 4),
         text("CodGestor", 2), memo("Obs"), boolean("Recursiva"), text("Ciclo", 20),
         withDefault(boolean("TarefaConcluida"), false), dateTime("DataConclusao")},
        {"CodAgenda"},
        {index("NAgenda", {"CodAgenda"})}));
    t.push_back(mainTable("TAccao",
        {autoNumber("CodAccao"), text("Descricao")},
        {"CodAccao"},
        {index("Descricao", {"Descricao"})}));

    // --- Accounts database: bank accounts, movements and their links -----------------
    t.push_back(accountsTable("TConta",
        {autoNumber("CodConta"), text("Banco", 30), text("Conta", 30), integer("CodTipoConta"), text("NIB", 25),
         date("DtAbertura"), text("Titular", 30), text("Gestor"), text("Agencia", 30), text("Morada", 255),
         text("Telefones", 150), memo("Obs")},
        {"CodConta"},
        {index("Duplo", {"Banco", "Conta"}), index("Nome", {"Banco"})}));
    // Codes 1 to 4 are written explicitly by the reference data.
    t.push_back(accountsTable("TTipoConta",
        {key(integer("CodTipoConta")), text("Nome", 30)},
        {"CodTipoConta"},
        {index("Nome", {"Nome"})}));
    t.push_back(accountsTable("TMovimentos",
        {autoNumber("nid"), integer("nidConta"), date("DataMov"), date("DataValor"), money("Valor"),
         text("Descricao"), integer("nidRubrica"), text("Aplicacao", 2)},
        {"nid"},
        // The movements window's orders, read block by block. ListaDataSaldos
        // also serves an account's movements of a period, and holds every
        // column that the balances and the window's figures sum or test but
        // the description, so that they are read from it alone.
        {index("ListaDataSaldos", {"nidConta", "DataMov", "nid", "DataValor", "Valor", "nidRubrica", "Aplicacao"}),
         index("ListaDataValor", {"nidConta", "DataValor", "nid"}),
         index("ListaValor", {"nidConta", "Valor", "nid"}), index("ListaDescricao", {"nidConta", "Descricao", "nid"})}));
    t.push_back(accountsTable("TMovimentosDocumentos",
        {autoNumber("NID"), integer("NIDMovimento"), integer("NidDocumento"), text("TipoDoc", 2)},
        {"NID"},
        // A document is linked to one movement at most, also when two
        // workstations post it at once.
        {index("NIDMovimento", {"NIDMovimento"}), index("NIDDocumento", {"NidDocumento"}),
         uniqueIndex("Documento", {"NidDocumento", "TipoDoc"})}));
    t.push_back(accountsTable("TInstituicoesCredito",
        {key(text("Codigo", 4)), text("Sigla", 10), text("Nome"), text("Identificacao", 8), date("DataUltimoEnvio"),
         integer("UltimaSequencia"), text("UltimoFicheiro", 20)},
        {"Codigo"}));
    // Direct-debit references; no program writes them yet.
    t.push_back(accountsTable("TReferencias",
        {autoNumber("ID")},
        {"ID"}));
    t.push_back(accountsTable("TReferenciasCobrancas",
        {integer("Referencia"), integer("NumeroDocumento"), text("Tipo", 1)},
        {}));

    return t;
}

} // namespace

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = buildTables();
    return all;
}

const std::vector<ChangeMark>& changeMarks()
{
    // An expense document is checked again when it or one of its zone lines
    // is written; a payer when it is written.
    static const std::vector<ChangeMark> marks{
        {QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"), QStringLiteral("TDespesa")},
        {QStringLiteral("TLinhasDespesa"), QStringLiteral("CodDespesa"), QStringLiteral("TDespesa")},
        {QStringLiteral("TPagador"), QStringLiteral("CodPagador"), QStringLiteral("TPagador")},
    };
    return marks;
}

const std::vector<RetiredIndex>& retiredIndexes()
{
    // Each held the first columns of a wider index: TMovimentos.Conta
    // (nidConta, DataMov) and TMovimentos.ListaData (nidConta, DataMov, nid)
    // of ListaDataSaldos, TAviso.Emissao of EmissaoValor and
    // TLinhasRecibo.CodRecibo of Linhas.
    static const std::vector<RetiredIndex> retired{{QStringLiteral("TMovimentos"), QStringLiteral("Conta")},
                                                   {QStringLiteral("TMovimentos"), QStringLiteral("ListaData")},
                                                   {QStringLiteral("TAviso"), QStringLiteral("Emissao")},
                                                   {QStringLiteral("TLinhasRecibo"), QStringLiteral("CodRecibo")}};
    return retired;
}

int revision()
{
    return 18; // 4: TAviso.DtEmissao; 5: the lists' orders; 6: TAviso.ListaPagador; 7: TCredito's bank widths;
              // 8: the listings' indexes; 9: the assemblies' and attendance's indexes;
              // 10: the change marks of the start-up checks, TMovimentos.Conta retired;
              // 11: the year-end reports' rights key;
              // 12: the expense check keeps its documents without a charge run marked;
              // 13: the occurrence list's indexes; 14: the rights keys of the miscellaneous listings and the summary tables;
              // 15: the notices ledger's orders; 16: the expense and revenue numbers' indexes;
              // 17: the notices' issued values and the receipt lines read from indexes;
              // 18: the movements' balances read from an index
}

QString appVersion()
{
    return QStringLiteral("2.11.3");
}

} // namespace lumiro::db::schema
