#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <filesystem>

// "users.lst" written out by hand, independently of the code under test: a list (tag 1 ...
// tag 0) of items, each a 2-byte number, four short strings scrambled with the list's key,
// the status byte and the rights byte.
namespace userfile {

struct Item {
    int number;
    QByteArray name;
    QByteArray userId;
    QByteArray password;
    QByteArray directory;
    int status = 0;
    int rights = 0;
};

inline QByteArray scrambledString(const QByteArray& text) {
    static const unsigned char key[10] = {0x6C, 0x97, 0x99, 0x32, 0x5C,
                                          0x88, 0x52, 0x95, 0x38, 0x29};
    QByteArray bytes(1, char(text.size()));
    for (int i = 0; i < text.size(); ++i)
        bytes += char(text[i] ^ key[i % 10]);
    return bytes;
}

inline QByteArray item(const Item& i) {
    QByteArray bytes;
    bytes += char(i.number & 0xFF);
    bytes += char((i.number >> 8) & 0xFF);
    for (const QByteArray* text : {&i.name, &i.userId, &i.password, &i.directory})
        bytes += scrambledString(*text);
    bytes += char(i.status);
    bytes += char(i.rights);
    return bytes;
}

inline QByteArray list(const QList<Item>& items) {
    QByteArray bytes(1, '\1');
    for (const Item& i : items)
        bytes += item(i);
    return bytes + QByteArray(1, '\0');
}

inline void write(const std::filesystem::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

inline QByteArray read(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace userfile
