/*
 * Converts a report set-up to and from the settings stream, and prunes fields whose captions are
 * gone. Each struct has a write/read pair that must visit the same members in the same order with
 * the same byte widths. The fixed blocks combine raw integers, one-byte flags, 256-byte fixed
 * strings and zero padding, while lists, menus and loose strings use the stream's variable-length
 * encodings. writeHtmlData and readHtmlData are the entry points and descend into the body, the
 * three page levels, the fields and the link lists. dropMissingFields works only on an in-memory
 * set-up and does not touch the stream.
 */
#include "_htmlhlp.h"

#include "SettingsStream.h"

namespace {

// Every fixed string in these blocks uses this capacity, so each one takes 256 bytes whatever its
// text length.
constexpr int kStringCapacity = 255; // a length byte and 255 characters: 256 bytes

// Writes count zero bytes. Each call has a skipPadding with the same count at the same place in
// the matching reader, so later offsets line up.
void writePadding(StreamWriter& writer, int count) {
    writer.writeRawBytes(QByteArray(count, '\0'));
}

// Reads and discards count bytes without checking their values.
void skipPadding(StreamReader& reader, int count) {
    reader.readRawBytes(count);
}

// Any nonzero byte reads as true.
bool readFlag(StreamReader& reader) {
    return reader.readRawUInt8() != 0;
}

// Colour, style, size, face and four flags: 266 bytes.
void writeAttributes(StreamWriter& writer, const TTextAttributes& attributes) {
    // The 266 bytes are 4 (colour) + 1 (style) + 1 (size) + 256 (face) + 4 one-byte flags.
    writer.writeRawInt32(attributes.color);
    writer.writeRawUInt8(attributes.style);
    writer.writeRawUInt8(attributes.size);
    writer.writeFixedString(attributes.face, kStringCapacity);
    writer.writeRawFlag(attributes.bold);
    writer.writeRawFlag(attributes.italic);
    writer.writeRawFlag(attributes.underline);
    writer.writeRawFlag(attributes.centered);
}

// Must read in exactly writeAttributes' order and widths; one swapped or missing read would shift
// every later member of the enclosing block.
TTextAttributes readAttributes(StreamReader& reader) {
    TTextAttributes attributes;
    attributes.color = reader.readRawInt32();
    attributes.style = reader.readRawUInt8();
    attributes.size = reader.readRawUInt8();
    attributes.face = reader.readFixedString(kStringCapacity);
    attributes.bold = readFlag(reader);
    attributes.italic = readFlag(reader);
    attributes.underline = readFlag(reader);
    attributes.centered = readFlag(reader);
    return attributes;
}

// Unlike the fixed blocks, a list is framed by BeginList/EndList and written with writeString, so
// its size is not fixed.
void writeStringList(StreamWriter& writer, const QStringList& lines) {
    writer.BeginList();
    for (const QString& line : lines)
        writer.writeString(line);
    writer.EndList();
}

// The callback appends one string per list entry, keeping the written order.
QStringList readStringList(StreamReader& reader) {
    QStringList lines;
    reader.readList([&](StreamReader& r) { lines << r.readString(); });
    return lines;
}

// 1060 bytes.
void writeDataField(StreamWriter& writer, const TDataField& field) {
    // The 1060 bytes are 256 + 256 + 4 + 266 + 2 (padding) + 266 + 1 + 1 + 4 + 4.
    writer.writeFixedString(field.caption, kStringCapacity);
    writer.writeFixedString(field.label, kStringCapacity);
    writer.writeRawInt32(field.width);
    writeAttributes(writer, field.labelAttributes);
    writePadding(writer, 2);
    writeAttributes(writer, field.dataAttributes);
    writer.writeRawUInt8(field.digits);
    writer.writeRawFlag(field.calculateTotal);
    writer.writeRawInt32(field.labelTableColor);
    writer.writeRawInt32(field.dataTableColor);
}

// Mirrors writeDataField, including the two padding bytes after the label attributes; without the
// skip, the data attributes would be read two bytes early.
TDataField readDataField(StreamReader& reader) {
    TDataField field;
    field.caption = reader.readFixedString(kStringCapacity);
    field.label = reader.readFixedString(kStringCapacity);
    field.width = reader.readRawInt32();
    field.labelAttributes = readAttributes(reader);
    skipPadding(reader, 2);
    field.dataAttributes = readAttributes(reader);
    field.digits = reader.readRawUInt8();
    field.calculateTotal = readFlag(reader);
    field.labelTableColor = reader.readRawInt32();
    field.dataTableColor = reader.readRawInt32();
    return field;
}

// 840 bytes.
void writeBody(StreamWriter& writer, const TBodySettings& body) {
    // The 840 bytes are 4 + 266 + 2 + 4 + 4 + 4 single bytes + 4 + 4 + 266 + 2 + 4 + 2 flags + 2 +
    // 266 + 3 flags + 3. format takes four bytes, while widthMode below takes one.
    writer.writeRawInt32(static_cast<std::int32_t>(body.format));
    writeAttributes(writer, body.data);
    writePadding(writer, 2);
    writer.writeRawInt32(body.borderWidth);
    writer.writeRawInt32(body.dataTableColor);
    writer.writeRawFlag(body.columnHeaders);
    writer.writeRawFlag(body.transparentTable);
    writer.writeRawFlag(body.tableCentered);
    writer.writeRawUInt8(static_cast<std::uint8_t>(body.widthMode));
    writer.writeRawInt32(body.widthPercent);
    writer.writeRawInt32(body.widthPixels);
    writeAttributes(writer, body.label);
    writePadding(writer, 2);
    writer.writeRawInt32(body.labelTableColor);
    writer.writeRawFlag(body.includeFieldLabels);
    writer.writeRawFlag(body.separateWithRule);
    writePadding(writer, 2);
    writeAttributes(writer, body.groupHeader);
    writer.writeRawFlag(body.individualAttributes);
    writer.writeRawFlag(body.displayGroupHeader);
    writer.writeRawFlag(body.alternateRowColors);
    writePadding(writer, 3);
}

TBodySettings readBody(StreamReader& reader) {
    TBodySettings body;
    // Enum values are cast straight from the stored integers, with the same widths the writer
    // used.
    body.format = static_cast<TBodyFormat>(reader.readRawInt32());
    body.data = readAttributes(reader);
    skipPadding(reader, 2);
    body.borderWidth = reader.readRawInt32();
    body.dataTableColor = reader.readRawInt32();
    body.columnHeaders = readFlag(reader);
    body.transparentTable = readFlag(reader);
    body.tableCentered = readFlag(reader);
    body.widthMode = static_cast<TTableWidth>(reader.readRawUInt8());
    body.widthPercent = reader.readRawInt32();
    body.widthPixels = reader.readRawInt32();
    body.label = readAttributes(reader);
    skipPadding(reader, 2);
    body.labelTableColor = reader.readRawInt32();
    body.includeFieldLabels = readFlag(reader);
    body.separateWithRule = readFlag(reader);
    skipPadding(reader, 2);
    body.groupHeader = readAttributes(reader);
    body.individualAttributes = readFlag(reader);
    body.displayGroupHeader = readFlag(reader);
    body.alternateRowColors = readFlag(reader);
    skipPadding(reader, 3);
    return body;
}

// 560 bytes.
void writePageBlock(StreamWriter& writer, const TPageBlock& page) {
    // The 560 bytes are 1 + 256 + 256 + 3 (padding) + ten 4-byte integers + 2 flags + 2 (padding).
    writer.writeRawFlag(page.includeProlog);
    writer.writeFixedString(page.title, kStringCapacity);
    writer.writeFixedString(page.backgroundPicture, kStringCapacity);
    writePadding(writer, 3);
    writer.writeRawInt32(page.backgroundColor);
    writer.writeRawInt32(page.linkColor);
    writer.writeRawInt32(page.visitedLinkColor);
    writer.writeRawInt32(page.activeLinkColor);
    // This flag takes a full 4-byte integer, 1 or 0. readPageBlock treats any nonzero value as
    // true.
    writer.writeRawInt32(page.embedInTable ? 1 : 0);
    writer.writeRawInt32(page.leftMargin);
    writer.writeRawInt32(page.topMargin);
    writer.writeRawInt32(static_cast<std::int32_t>(page.menu));
    writer.writeRawInt32(page.leftMarginColor);
    writer.writeRawInt32(page.topMarginColor);
    writer.writeRawFlag(page.useLeftMarginColor);
    writer.writeRawFlag(page.useTopMarginColor);
    writePadding(writer, 2);
}

TPageBlock readPageBlock(StreamReader& reader) {
    TPageBlock page;
    page.includeProlog = readFlag(reader);
    page.title = reader.readFixedString(kStringCapacity);
    page.backgroundPicture = reader.readFixedString(kStringCapacity);
    skipPadding(reader, 3);
    page.backgroundColor = reader.readRawInt32();
    page.linkColor = reader.readRawInt32();
    page.visitedLinkColor = reader.readRawInt32();
    page.activeLinkColor = reader.readRawInt32();
    page.embedInTable = reader.readRawInt32() != 0;
    page.leftMargin = reader.readRawInt32();
    page.topMargin = reader.readRawInt32();
    page.menu = static_cast<TPageMenu>(reader.readRawInt32());
    page.leftMarginColor = reader.readRawInt32();
    page.topMarginColor = reader.readRawInt32();
    page.useLeftMarginColor = readFlag(reader);
    page.useTopMarginColor = readFlag(reader);
    skipPadding(reader, 2);
    return page;
}

// 268 bytes.
void writeGroupIndex(StreamWriter& writer, const TGroupIndexBlock& index) {
    // The 268 bytes are 3 single bytes + 256 (face) + 4 flags + 1 (padding) + 4 (colour). Unlike
    // TTextAttributes there is no underline flag, and the colour comes last.
    writer.writeRawUInt8(index.columns);
    writer.writeRawUInt8(index.style);
    writer.writeRawUInt8(index.size);
    writer.writeFixedString(index.face, kStringCapacity);
    writer.writeRawFlag(index.bold);
    writer.writeRawFlag(index.italic);
    writer.writeRawFlag(index.centered);
    writer.writeRawFlag(index.transparentTable);
    writePadding(writer, 1);
    writer.writeRawInt32(index.tableColor);
}

TGroupIndexBlock readGroupIndex(StreamReader& reader) {
    TGroupIndexBlock index;
    index.columns = reader.readRawUInt8();
    index.style = reader.readRawUInt8();
    index.size = reader.readRawUInt8();
    index.face = reader.readFixedString(kStringCapacity);
    index.bold = readFlag(reader);
    index.italic = readFlag(reader);
    index.centered = readFlag(reader);
    index.transparentTable = readFlag(reader);
    skipPadding(reader, 1);
    index.tableColor = reader.readRawInt32();
    return index;
}

// A 1308-byte block, then the text lines.
void writeHeaderFooter(StreamWriter& writer, const THFData& part) {
    // The fixed part is 1 + 256 + 256 + 3 + 266 + 256 + 1 + 1 + 266 + 2 = 1308 bytes. Only after
    // it comes the variable-length line list, so a header's total size depends on its text.
    writer.writeRawUInt8(static_cast<std::uint8_t>(part.source));
    writer.writeFixedString(part.htmlFile, kStringCapacity);
    writer.writeFixedString(part.title, kStringCapacity);
    writePadding(writer, 3);
    writeAttributes(writer, part.titleAttributes);
    writer.writeFixedString(part.picture, kStringCapacity);
    writer.writeRawUInt8(static_cast<std::uint8_t>(part.pictureAlignment));
    writePadding(writer, 1);
    writeAttributes(writer, part.textAttributes);
    writePadding(writer, 2);
    writeStringList(writer, part.lines);
}

THFData readHeaderFooter(StreamReader& reader) {
    THFData part;
    part.source = static_cast<THFSource>(reader.readRawUInt8());
    part.htmlFile = reader.readFixedString(kStringCapacity);
    part.title = reader.readFixedString(kStringCapacity);
    skipPadding(reader, 3);
    part.titleAttributes = readAttributes(reader);
    part.picture = reader.readFixedString(kStringCapacity);
    part.pictureAlignment = static_cast<TPictureAlignment>(reader.readRawUInt8());
    skipPadding(reader, 1);
    part.textAttributes = readAttributes(reader);
    skipPadding(reader, 2);
    part.lines = readStringList(reader);
    return part;
}

// Not a fixed block: the face goes through writeString and the centred flag is not written, so
// this layout differs from writeAttributes' 266 bytes.
void writeMenu(StreamWriter& writer, const THtmlMenu& menu) {
    writer.writeRawInt32(menu.attributes.color);
    writer.writeRawUInt8(menu.attributes.style);
    writer.writeRawUInt8(menu.attributes.size);
    writer.writeString(menu.attributes.face);
    writer.writeRawFlag(menu.attributes.bold);
    writer.writeRawFlag(menu.attributes.italic);
    writer.writeRawFlag(menu.attributes.underline);
    writer.BeginList();
    // Each item is four strings followed by its display flag, all between the list markers.
    for (const THtmlMenuItem& item : menu.items) {
        writer.writeString(item.text);
        writer.writeString(item.hint);
        writer.writeString(item.link);
        writer.writeString(item.picture);
        writer.writeRawFlag(item.displayText);
    }
    writer.EndList();
}

THtmlMenu readMenu(StreamReader& reader) {
    THtmlMenu menu;
    // The centred flag is not stored, so it keeps its default after reading.
    menu.attributes.color = reader.readRawInt32();
    menu.attributes.style = reader.readRawUInt8();
    menu.attributes.size = reader.readRawUInt8();
    menu.attributes.face = reader.readString();
    menu.attributes.bold = readFlag(reader);
    menu.attributes.italic = readFlag(reader);
    menu.attributes.underline = readFlag(reader);
    reader.readList([&](StreamReader& r) {
        THtmlMenuItem item;
        item.text = r.readString();
        item.hint = r.readString();
        item.link = r.readString();
        item.picture = r.readString();
        item.displayText = readFlag(r);
        menu.items << item;
    });
    return menu;
}

// The order is page block, group index, four include flags, header, footer, vertical then
// horizontal menu, keywords, description, template file. readPageData follows it member for
// member, and since headers, menus and lists vary in size, one mismatch corrupts everything after
// it.
void writePageData(StreamWriter& writer, const TPageData& page) {
    writePageBlock(writer, page.page);
    writeGroupIndex(writer, page.groupIndex);
    writer.writeRawFlag(page.includeAttributes);
    writer.writeRawFlag(page.includeHeader);
    writer.writeRawFlag(page.includeBody);
    writer.writeRawFlag(page.includeFooter);
    writeHeaderFooter(writer, page.header);
    writeHeaderFooter(writer, page.footer);
    writeMenu(writer, page.verticalMenu);
    writeMenu(writer, page.horizontalMenu);
    writeStringList(writer, page.keywords);
    writeStringList(writer, page.description);
    writer.writeString(page.templateFile);
}

TPageData readPageData(StreamReader& reader) {
    TPageData page;
    page.page = readPageBlock(reader);
    page.groupIndex = readGroupIndex(reader);
    page.includeAttributes = readFlag(reader);
    page.includeHeader = readFlag(reader);
    page.includeBody = readFlag(reader);
    page.includeFooter = readFlag(reader);
    page.header = readHeaderFooter(reader);
    page.footer = readHeaderFooter(reader);
    page.verticalMenu = readMenu(reader);
    page.horizontalMenu = readMenu(reader);
    page.keywords = readStringList(reader);
    page.description = readStringList(reader);
    page.templateFile = reader.readString();
    return page;
}

// Compares case-insensitively, so "Name" matches a caption "NAME".
bool hasCaption(const QStringList& captions, const QString& caption) {
    return captions.contains(caption, Qt::CaseInsensitive);
}

} // namespace

bool dropMissingFields(THtmlData& setup, const QStringList& captions) {
    // The count is taken before removeIf so that the comparison afterwards can detect a removal.
    const auto fieldsBefore = setup.fields.size();
    setup.fields.removeIf(
        [&](const TDataField& field) { return !hasCaption(captions, field.caption); });
    bool dropped = setup.fields.size() != fieldsBefore;

    QStringList links;
    QStringList targets;
    // The loop runs over linkFields only. value(i) yields a default-constructed string where
    // linkTargets is shorter, instead of indexing past its end, and targets beyond linkFields'
    // length are never copied.
    for (qsizetype i = 0; i < setup.linkFields.size(); ++i) {
        const QString target = setup.linkTargets.value(i);
        if (hasCaption(captions, setup.linkFields[i]) && hasCaption(captions, target)) {
            links << setup.linkFields[i];
            targets << target;
        }
    }
    // Example: linkFields [A, B], linkTargets [X, Y, Z], all captions present. links and targets
    // become [A, B] and [X, Y]; 2 != 3 marks a drop, so the group-bys are reset though no field
    // was removed.
    dropped = dropped || links.size() != setup.linkFields.size() ||
              targets.size() != setup.linkTargets.size();
    setup.linkFields = links;
    setup.linkTargets = targets;
    // Both group-bys go to 0 on any drop, including a dropped link pair alone.
    if (dropped) {
        setup.groupBy1 = 0;
        setup.groupBy2 = 0;
    }
    return dropped;
}

void writeHtmlData(StreamWriter& writer, const THtmlData& setup) {
    writer.writeString(setup.name);
    writer.writeString(setup.reportDirectory);
    writer.writeRawUInt8(static_cast<std::uint8_t>(setup.imageFormat));
    // Stored inverted: true writes 0 and false writes 1. readHtmlData maps 0 back to true and any
    // other byte to false.
    writer.writeRawUInt8(setup.generateImageFiles ? 0 : 1);
    // Each letter goes out as a single byte, and a zero byte stands for none.
    writer.writeRawUInt8(static_cast<std::uint8_t>(setup.imageLetter));
    writer.writeRawUInt8(static_cast<std::uint8_t>(setup.reportType));
    writer.writeRawUInt8(setup.groupBy1);
    writer.writeRawUInt8(setup.groupBy2);
    writer.writeRawUInt8(static_cast<std::uint8_t>(setup.level2Letter));
    writer.writeRawUInt8(static_cast<std::uint8_t>(setup.level3Letter));
    // The record order is two strings, eight one-byte values, the 840-byte body, the main, level-2
    // and level-3 page data, a list of 1060-byte fields, then link fields, link targets and
    // description. readHtmlData must match this order.
    writeBody(writer, setup.body);
    writePageData(writer, setup.mainPage);
    writePageData(writer, setup.level2Page);
    writePageData(writer, setup.level3Page);
    writer.BeginList();
    for (const TDataField& field : setup.fields)
        writeDataField(writer, field);
    writer.EndList();
    writeStringList(writer, setup.linkFields);
    writeStringList(writer, setup.linkTargets);
    writeStringList(writer, setup.description);
}

THtmlData readHtmlData(StreamReader& reader) {
    THtmlData setup;
    setup.name = reader.readString();
    setup.reportDirectory = reader.readString();
    setup.imageFormat = static_cast<TImageFormat>(reader.readRawUInt8());
    // The inverse of the writer's mapping: only a zero byte means image files are generated.
    setup.generateImageFiles = reader.readRawUInt8() == 0;
    setup.imageLetter = static_cast<char>(reader.readRawUInt8());
    setup.reportType = static_cast<TReportType>(reader.readRawUInt8());
    setup.groupBy1 = reader.readRawUInt8();
    setup.groupBy2 = reader.readRawUInt8();
    setup.level2Letter = static_cast<char>(reader.readRawUInt8());
    setup.level3Letter = static_cast<char>(reader.readRawUInt8());
    setup.body = readBody(reader);
    setup.mainPage = readPageData(reader);
    setup.level2Page = readPageData(reader);
    setup.level3Page = readPageData(reader);
    // Each list entry is read as one whole 1060-byte field block.
    reader.readList([&](StreamReader& r) { setup.fields << readDataField(r); });
    setup.linkFields = readStringList(reader);
    setup.linkTargets = readStringList(reader);
    setup.description = readStringList(reader);
    return setup;
}
