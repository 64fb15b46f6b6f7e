/*
 * Generates the deterministic inventory that both stores load. A seeded generator drives word
 * pickers and small formatters for names, costs and dates, and the constructor puts each generated
 * value into the layout position found for its column name. All values come from one seeded
 * sequence drawn in a fixed order, so the same seed and count give identical records, and changing
 * the order of draws changes the data. upperNames returns the names upper-cased as the name tag's
 * key sees them; they serve as seek keys.
 */
#include "SampleInventory.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace bench {
namespace {

// Leading words for item names. Some letters get many words, some one, so the letter ranges
// hold very different numbers of records, as a real inventory's do.
constexpr std::array kLeadWords = {
    "Acme",     "Antique",      "Aluminium", "Brass",     "Bosch",    "Black",     "Canon",
    "Cordless", "Cast iron",    "Ceramic",   "Dell",      "Digital",  "Electric",  "Epson",
    "Folding",  "Fender",       "Garden",    "Glass",     "Hand",     "Hitachi",   "Industrial",
    "Japanese", "Kitchen",      "Korg",      "Leather",   "Lenovo",   "Makita",    "Maple",
    "Nikon",    "Oak",          "Oil",       "Panasonic", "Portable", "Pine",      "Quartz",
    "Rolex",    "Rechargeable", "Silver",    "Sony",      "Steel",    "Stainless", "Teak",
    "Toshiba",  "Upright",      "Vintage",   "Victorian", "Walnut",   "Wireless",  "Xerox",
    "Yamaha",   "Zenith",       "Zinc"};

constexpr std::array kNouns = {
    "drill",   "lamp",    "camera",    "guitar",  "table",          "chair",    "clock", "printer",
    "laptop",  "monitor", "mixer",     "saw",     "vase",           "bookcase", "desk",  "keyboard",
    "radio",   "watch",   "projector", "kettle",  "sewing machine", "mirror",   "rug",   "cabinet",
    "speaker", "ladder",  "toolbox",   "bicycle", "tripod",         "scanner"};

// Values for the producer, category, location, status and condition columns, each picked
// uniformly.
constexpr std::array kProducers = {"Acme Corp", "Bosch",  "Canon",  "Dell",      "Epson",
                                   "Fender",    "Makita", "Nikon",  "Panasonic", "Sony",
                                   "Toshiba",   "Yamaha", "Unknown"};
constexpr std::array kCategories = {"Electronics", "Furniture", "Tools",  "Music", "Kitchen",
                                    "Jewelry",     "Office",    "Garden", "Art",   "Sports"};
constexpr std::array kLocations = {"Living room", "Kitchen", "Garage",       "Basement", "Attic",
                                   "Office",      "Bedroom", "Storage unit", "Workshop"};
constexpr std::array kStatuses = {"In use", "Stored", "Lent out", "For sale", "Repair"};
constexpr std::array kConditions = {"New", "Excellent", "Good", "Fair", "Poor"};

// Picks a uniform index into any array of words.
template <class Words> std::string pick(SampleRandom& random, const Words& words) {
    return words[random.below(words.size())];
}

// Throws std::logic_error when the layout lacks a column the generator fills.
int requireColumn(const std::vector<dbase::ColumnDef>& columns, std::string_view name) {
    const int column = dbase::findColumn(columns, name);
    if (column < 0)
        throw std::logic_error("The record layout has no column " + std::string(name));
    return column;
}

// Each name is a lead word and a noun. Roughly one in three also gets a model suffix: two letters
// A to Z and a number from 100 to 9099, at most 8 characters, which fits the 16-byte buffer.
std::string itemName(SampleRandom& random) {
    std::string name = pick(random, kLeadWords);
    name += ' ';
    name += pick(random, kNouns);
    if (random.below(3) == 0) {
        char model[16];
        std::snprintf(model, sizeof model, " %c%c-%u", 'A' + static_cast<int>(random.below(26)),
                      'A' + static_cast<int>(random.below(26)),
                      static_cast<unsigned>(random.below(9000) + 100));
        name += model;
    }
    return name;
}

// Whole cents, so that both stores hold exactly the same amounts; one in 25 is a credit.
double cost(SampleRandom& random) {
    // The cents are drawn even for a credit. A draw of 123456 gives 1234.56, and a credit lies
    // between 0.00 and -499.99.
    const auto cents = static_cast<double>(random.below(2'000'000));
    return random.below(25) == 0 ? -static_cast<double>(random.below(50'000)) / 100 : cents / 100;
}

std::string purchaseDate(SampleRandom& random) {
    char date[16];
    // The year runs from 1985 to 2024 and the day only to 28, so every month gets a valid day; the
    // output is eight digits, YYYYMMDD.
    std::snprintf(date, sizeof date, "%04u%02u%02u", static_cast<unsigned>(1985 + random.below(40)),
                  static_cast<unsigned>(1 + random.below(12)),
                  static_cast<unsigned>(1 + random.below(28)));
    return date;
}

} // namespace

// The state advances by a constant on each call and the sum is scrambled, so the sequence depends
// on the seed alone.
std::uint64_t SampleRandom::next() {
    // splitmix64
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The name, cost and record-number positions are kept for the accessors and for upperNames.
SampleInventory::SampleInventory(const std::vector<dbase::ColumnDef>& columns, int count,
                                 std::uint64_t seed)
    : m_nameColumn(requireColumn(columns, "ITEMNAME")),
      m_costColumn(requireColumn(columns, "COST")), m_recnoColumn(requireColumn(columns, "RECNO")) {
    SampleRandom random(seed);
    // Looks each column up again on every record and throws for any layout missing one of the
    // listed columns.
    const auto at = [&](std::string_view name) {
        return static_cast<std::size_t>(requireColumn(columns, name));
    };
    m_records.reserve(static_cast<std::size_t>(count));
    // Counting from 1 makes RECNO run from 1 to count.
    for (int i = 1; i <= count; ++i) {
        SampleRecord record(columns.size());
        // In one draw out of four the quantity is 1 to 50; otherwise it is 1 to 3.
        const double quantity =
            static_cast<double>(1 + random.below(random.below(4) == 0 ? 50 : 3));
        const double price = cost(random);
        // The value runs from 0.00 to 24,999.99.
        const double value = static_cast<double>(random.below(2'500'000)) / 100;
        record[at("RECNO")] = static_cast<double>(i);
        record[at("ITEMNAME")] = itemName(random);
        record[at("PRODUCER")] = pick(random, kProducers);
        record[at("CATEGORY")] = pick(random, kCategories);
        record[at("LOCATION")] = pick(random, kLocations);
        char serial[32];
        // The serial is "SN" and ten zero-padded digits; the draw stays below 10^10, so it always
        // fits. For SN0000123456, MODELNO takes the five characters after "SN": "00001".
        std::snprintf(serial, sizeof serial, "SN%010llu",
                      static_cast<unsigned long long>(random.below(10'000'000'000ULL)));
        record[at("SERIALNO")] = std::string(serial);
        record[at("MODELNO")] = std::string(serial + 2, 5);
        record[at("PURCHDATE")] = purchaseDate(random);
        // The warranty runs from "1 years" to "5 years".
        record[at("WARRANTY")] = std::to_string(1 + random.below(5)) + " years";
        record[at("QUANTITY")] = quantity;
        record[at("COST")] = price;
        record[at("TOTALCOST")] = price * quantity;
        record[at("VALUE")] = value;
        record[at("TOTALVALUE")] = value * quantity;
        record[at("STATUS")] = pick(random, kStatuses);
        record[at("CONDITION")] = pick(random, kConditions);
        // The phone number runs from 555-1000 to 555-9999.
        record[at("PHONE")] = "555-" + std::to_string(1000 + random.below(9000));
        // Only about one record in four gets a note. The others stay monostate, which SQLite
        // stores as NULL and the engine leaves blank.
        if (random.below(4) == 0)
            record[at("NOTES")] = "Bought at " + pick(random, kLocations) +
                                  " sale; receipt in the blue folder, box " +
                                  std::to_string(random.below(200));
        m_records.push_back(std::move(record));
    }
}

std::vector<std::string> SampleInventory::upperNames() const {
    std::vector<std::string> names;
    names.reserve(m_records.size());
    for (const SampleRecord& record : m_records) {
        // The constructor always stores a string here, so std::get finds one.
        std::string name = std::get<std::string>(record[static_cast<std::size_t>(m_nameColumn)]);
        // The cast to unsigned char keeps std::toupper defined for bytes above 127.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace bench
