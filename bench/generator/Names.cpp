/*
 * Produces Portuguese-looking personal names, forms of address, streets, towns with postal codes,
 * addresses, phone numbers, company names, e-mails, tax numbers and bank numbers from fixed
 * tables, using a Random supplied by the caller. Each function takes its draws in a fixed order,
 * with at most one draw per statement, so the same seed gives the same text on any compiler. An
 * entry listed twice in a table, such as "Rua" or ", Lda.", is drawn twice as often. The expense
 * headings are handed out as a static table through headings().
 */
#include "Names.h"

namespace lumiro::bench::names {

namespace {

// The tables hold UTF-8 source literals with accented letters, so they must be converted as UTF-8
// and not as Latin-1.
QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kFemale[] = {
    "Maria", "Ana", "Joana", "Sofia", "Inês", "Beatriz", "Catarina", "Mariana", "Rita", "Teresa", "Helena",
    "Isabel", "Margarida", "Filipa", "Carla", "Sandra", "Patrícia", "Cláudia", "Susana", "Fernanda", "Luísa",
    "Rosa", "Lúcia", "Graça", "Conceição", "Fátima", "Alice", "Leonor", "Marta", "Sara", "Cristina", "Manuela"};
const char* const kMale[] = {
    "José", "João", "António", "Manuel", "Francisco", "Luís", "Carlos", "Pedro", "Paulo", "Rui", "Miguel",
    "Jorge", "Fernando", "Ricardo", "Nuno", "Tiago", "André", "Bruno", "Vítor", "Sérgio", "Hugo", "Duarte",
    "Gonçalo", "Rodrigo", "Diogo", "Álvaro", "Joaquim", "Armando", "Henrique", "Filipe", "Mário", "Sebastião"};
const char* const kSecond[] = {
    "do Carmo", "da Conceição", "de Jesus", "dos Santos", "da Graça", "de Fátima", "Manuel", "Maria", "José",
    "Luís", "Miguel", "Filipe", "Augusto", "Alexandre", "Cristina", "Isabel"};
const char* const kSurname[] = {
    "Silva", "Santos", "Ferreira", "Pereira", "Oliveira", "Costa", "Rodrigues", "Martins", "Jesus", "Sousa",
    "Fernandes", "Gonçalves", "Gomes", "Lopes", "Marques", "Alves", "Almeida", "Ribeiro", "Pinto", "Carvalho",
    "Teixeira", "Moreira", "Correia", "Mendes", "Nunes", "Soares", "Vieira", "Monteiro", "Cardoso", "Rocha",
    "Raposo", "Neves", "Coelho", "Cruz", "Cunha", "Pires", "Ramos", "Reis", "Simões", "Antunes", "Matos",
    "Fonseca", "Machado", "Araújo", "Barbosa", "Tavares", "Lourenço", "Castro", "Figueiredo", "Azevedo",
    "Freitas", "Magalhães", "Baptista", "Brandão", "Quintela", "Sá", "Valente", "Amaral", "Faria", "Leitão"};
// "Rua" fills three of the nine slots, so a third of all streets are a Rua.
const char* const kStreetKind[] = {"Rua", "Rua", "Rua", "Avenida", "Travessa", "Largo", "Praceta", "Alameda", "Estrada"};
const char* const kStreetName[] = {
    "de Santa Catarina", "da Liberdade", "Almirante Reis", "de Ceuta", "do Bonjardim", "Cândido dos Reis",
    "da Boavista", "de Camões", "Dom João IV", "da República", "dos Combatentes", "5 de Outubro",
    "Miguel Bombarda", "de Cedofeita", "Alexandre Herculano", "Infante Dom Henrique", "das Flores",
    "de São Bento", "Gago Coutinho", "Marquês de Pombal", "Fernão de Magalhães", "da Constituição",
    "Júlio Dinis", "Sá da Bandeira", "do Heroísmo", "de Gonçalo Cristóvão", "Egas Moniz", "Luís de Camões",
    "Eça de Queirós", "Almeida Garrett", "António Sérgio", "Vasco da Gama", "dos Bombeiros Voluntários",
    "Padre António Vieira", "de Santo António", "Professor Egas Moniz", "da Estação", "do Mercado"};
struct Town { const char* name; const char* postal; };
const Town kTowns[] = {
    {"Lisboa", "1000"}, {"Lisboa", "1050"}, {"Lisboa", "1150"}, {"Lisboa", "1700"}, {"Porto", "4000"},
    {"Porto", "4050"}, {"Porto", "4200"}, {"Vila Nova de Gaia", "4400"}, {"Matosinhos", "4450"},
    {"Braga", "4700"}, {"Coimbra", "3000"}, {"Aveiro", "3800"}, {"Setúbal", "2900"}, {"Almada", "2800"},
    {"Amadora", "2700"}, {"Oeiras", "2780"}, {"Cascais", "2750"}, {"Sintra", "2710"}, {"Faro", "8000"},
    {"Leiria", "2400"}, {"Viseu", "3500"}, {"Évora", "7000"}, {"Guimarães", "4800"}, {"Odivelas", "2675"}};
const char* const kFloors[] = {"R/C", "1º", "2º", "3º", "4º", "5º", "6º", "7º", "8º"};
const char* const kSides[] = {"Esq.", "Dto.", "Frt.", "Trás"};
// ", Lda." fills two of the five slots, so two companies in five get it.
const char* const kCompanyForm[] = {", Lda.", ", Lda.", ", S.A.", ", Unipessoal, Lda.", " & Filhos, Lda."};

// Each entry holds a name, a supplier trade, a monthly euro range and a revenue flag; only the
// last two entries are revenues.
const Heading kHeadings[] = {
    {"Limpeza", "Limpezas", 150, 600, false},
    {"Electricidade das partes comuns", "Energia", 60, 400, false},
    {"Água das partes comuns", "Águas", 15, 120, false},
    {"Manutenção de elevadores", "Elevadores", 90, 350, false},
    {"Seguro do edifício", "Seguros", 80, 900, false},
    {"Honorários de administração", "Gestão de Condomínios", 120, 700, false},
    {"Jardinagem", "Jardins", 60, 250, false},
    {"Desinfestação", "Higiene Ambiental", 40, 180, false},
    {"Manutenção de extintores", "Segurança Contra Incêndios", 30, 200, false},
    {"Reparações diversas", "Construções", 50, 1500, false},
    {"Pintura", "Pinturas", 300, 4000, false},
    {"Canalização", "Canalizações", 60, 800, false},
    {"Portões automáticos", "Automatismos", 50, 400, false},
    {"Material de limpeza", "Drogaria", 15, 90, false},
    {"Inspecção de elevadores", "Inspecções Técnicas", 100, 250, false},
    {"Despesas bancárias", "", 3, 25, false},
    {"Correspondência e expediente", "Papelaria", 5, 60, false},
    {"Aluguer de espaço publicitário", "Publicidade", 100, 600, true},
    {"Juros de depósitos", "", 1, 40, true},
};

// Weights the first eight digits from 9 down to 2, so the first digit counts nine times and the
// eighth twice; the string must hold at least eight characters.
int digitSum(const QString& nif)
{
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += (nif.at(i).digitValue()) * (9 - i);
    return sum;
}

} // namespace

QString person(Random& r, bool* female)
{
    // About 52 in 100 people are female; the result goes out through `female` so that the caller
    // can choose a matching formOfAddress.
    const bool f = r.percent(52);
    if (female)
        *female = f;
    QString name = u(f ? r.pick(kFemale) : r.pick(kMale));
    if (r.percent(45))
        name += QLatin1Char(' ') + u(r.pick(kSecond));
    name += QLatin1Char(' ') + u(r.pick(kSurname));
    // The two surnames are drawn independently of each other.
    name += QLatin1Char(' ') + u(r.pick(kSurname));
    return name;
}

QString formOfAddress(Random& r, bool female)
{
    // The tests run in turn: 15% get Dr./Dra., then 5% of the other 85% (4.25% overall) get Eng.,
    // and the rest get Sr./Sra.
    if (r.percent(15))
        return female ? u("Dra.") : u("Dr.");
    if (r.percent(5))
        return female ? u("Eng.ª") : u("Eng.");
    return female ? u("Sra.") : u("Sr.");
}

QString street(Random& r)
{
    const QString kind = u(r.pick(kStreetKind));
    return kind + QLatin1Char(' ') + u(r.pick(kStreetName));
}

QString town(Random& r, QString* postalCode)
{
    const Town& t = r.pick(kTowns);
    // The suffix is drawn only when a postal code is asked for, so passing null shifts every later
    // draw. The suffix runs from 1 to 999, padded to three digits: prefix 4000 with draw 7 gives
    // 4000-007, and -000 never occurs.
    if (postalCode)
        *postalCode = QStringLiteral("%1-%2").arg(QString::fromLatin1(t.postal)).arg(r.between(1, 999), 3, 10, QLatin1Char('0'));
    return u(t.name);
}

QString address(Random& r)
{
    QString postal;
    // The town is drawn before the door number even though it is printed last; changing this order
    // would change every address a seed gives.
    const QString s = street(r);
    const QString t = town(r, &postal);
    QString a = QStringLiteral("%1, nº %2").arg(s).arg(r.between(1, 350));
    // Seven addresses in ten carry a floor and a side, for example "Rua da Liberdade, nº 12, 3º
    // Esq., 1050-231 Lisboa".
    if (r.percent(70)) {
        const QString floor = u(r.pick(kFloors));
        a += QStringLiteral(", %1 %2").arg(floor, u(r.pick(kSides)));
    }
    return a + QStringLiteral(", %1 %2").arg(postal, t);
}

QString phone(Random& r)
{
    // One of the first four prefixes is chosen 70% of the time, otherwise one of the other four.
    // Two digits plus seven padded digits always make nine, grouped 3-3-3: prefix 91 with draw
    // 2345678 gives "912 345 678".
    const int prefix = r.percent(70) ? int(r.pick({91, 92, 93, 96})) : int(r.pick({21, 22, 23, 25}));
    const QString digits = QString::number(prefix) + QStringLiteral("%1").arg(r.between(0, 9999999), 7, 10, QLatin1Char('0'));
    return digits.left(3) + QLatin1Char(' ') + digits.mid(3, 3) + QLatin1Char(' ') + digits.mid(6);
}

QString company(Random& r, const QString& trade)
{
    const QString surname = u(r.pick(kSurname));
    return trade + QLatin1Char(' ') + surname + u(r.pick(kCompanyForm));
}

QString email(const QString& name, Random& r)
{
    // NFD splits an accented letter into its base letter and a combining mark. The mark fails the
    // ASCII-letter test and is dropped, and each space becomes one dot, so "Inês Sá" becomes
    // "ines.sa".
    QString ascii = name.normalized(QString::NormalizationForm_D);
    QString local;
    for (const QChar c : ascii) {
        if (c.isLetter() && c.unicode() < 128)
            local += c.toLower();
        else if (c == QLatin1Char(' ') && !local.endsWith(QLatin1Char('.')))
            local += QLatin1Char('.');
    }
    const char* const domains[] = {"gmail.com", "sapo.pt", "hotmail.com", "outlook.pt", "netcabo.pt", "iol.pt"};
    // The only draw in this function comes after the name has been processed.
    return local.left(30) + QLatin1Char('@') + u(r.pick(domains));
}

QString taxNumber(Random& r, int first)
{
    // With first = 2 and a draw of 0, nif is "20000000". digitSum gives 2×9 = 18, 18 % 11 = 7 and
    // check = 4, so the result is "200000004".
    QString nif = QString::number(first) + QStringLiteral("%1").arg(r.between(0, 9999999), 7, 10, QLatin1Char('0'));
    // A remainder of 0 or 1 would give a check of 11 or 10, and both become 0.
    const int check = 11 - digitSum(nif) % 11;
    return nif + QString::number(check >= 10 ? 0 : check);
}

QString nib(Random& r)
{
    // One draw per statement: the order of draws must not depend on the compiler.
    const char* const banks[] = {"0035", "0033", "0007", "0010", "0018", "0036", "0045", "0079", "0269"};
    // Fixed-width padding of 4 + 4 + 11 + 2 digits keeps every result at 21 digits, even when a
    // draw is small.
    QString out = u(r.pick(banks));
    out += QStringLiteral("%1").arg(r.between(0, 9999), 4, 10, QLatin1Char('0'));
    out += QStringLiteral("%1").arg(r.between(0, 99999999999LL), 11, 10, QLatin1Char('0'));
    out += QStringLiteral("%1").arg(r.between(0, 99), 2, 10, QLatin1Char('0'));
    return out;
}

const Heading* headings(int* count)
{
    *count = int(std::size(kHeadings));
    return kHeadings;
}

} // namespace lumiro::bench::names
