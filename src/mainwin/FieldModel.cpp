/*
 * Builds the record card's list of fields from its page widgets. `kindOf` maps an editor's class
 * to a `FieldKind`, and the "Tag" property links each editor and each label to a field number.
 * `discover` walks the pages, counts the editors on each one and collects editors and labels by
 * tag. It then packs the fields in tag order and pairs each one with the label that carries the
 * same tag. Later calls (captions, lookup by editor) read that packed list.
 */
#include "FieldModel.h"

#include "StandardEditors.h"
#include "_Curred.h"
#include "_DateEd.h"
#include "_EMed.h"
#include "_Lookup.h"
#include "_MMEd.h"
#include "_PhoneEd.h"
#include "_WebEd.h"
#include "_bmp.h"
#include "_calced.h"
#include "_imgdb.h"

#include <QLabel>
#include <map>

// A widget of none of these classes gives nullopt, and `discover` then leaves it out.
std::optional<FieldKind> FieldModel::kindOf(const QWidget* editor) {
    // Order matters: a calculated amount is also an amount editor.
    if (qobject_cast<const TDateEdit*>(editor))
        return FieldKind::Date;
    if (qobject_cast<const TEMailEdit*>(editor))
        return FieldKind::Email;
    if (qobject_cast<const TWebEdit*>(editor))
        return FieldKind::WebAddress;
    if (qobject_cast<const TMultiMediaEdit*>(editor))
        return FieldKind::Attachment;
    if (qobject_cast<const TMemo*>(editor))
        return FieldKind::MultiLineText;
    if (qobject_cast<const TCalcEdit*>(editor))
        return FieldKind::CalculatedAmount;
    if (qobject_cast<const TCurrencyEdit*>(editor))
        return FieldKind::Amount;
    if (qobject_cast<const TPhoneEdit*>(editor))
        return FieldKind::Phone;
    if (qobject_cast<const TLookup*>(editor))
        return FieldKind::ListText;
    if (qobject_cast<const TEdit*>(editor))
        return FieldKind::Text;
    if (qobject_cast<const TBmpControl*>(editor) || qobject_cast<const TDbMultiImgControl*>(editor))
        return FieldKind::Picture;
    return std::nullopt;
}

int FieldModel::tagOf(const QObject* object) {
    // A widget without the property gives an invalid QVariant, which reads as 0, so untagged
    // widgets fall under the `tag <= 0` skip in `discover`.
    return object->property("Tag").toInt();
}

void FieldModel::setTag(QObject* object, int tag) {
    object->setProperty("Tag", tag);
}

void FieldModel::discover(const QList<QWidget*>& pages) {
    m_fields.clear();
    m_pageEditorCounts.clear();
    // std::map keeps the tags sorted, which is what packs the field numbers: tags 1, 2 and 4
    // become indices 0, 1 and 2. A repeated tag overwrites the earlier widget.
    std::map<int, Field> byTag;
    std::map<int, QLabel*> labels;
    for (int page = 0; page < pages.size(); ++page) {
        int editors = 0;
        // findChildren searches recursively by default, so editors and labels nested inside
        // sub-panels of a page are found too.
        for (QWidget* child : pages[page]->findChildren<QWidget*>()) {
            const int tag = tagOf(child);
            if (tag <= 0)
                continue;
            if (auto* label = qobject_cast<QLabel*>(child)) {
                labels[tag] = label;
            } else if (auto kind = kindOf(child)) {
                byTag[tag] = Field{child, nullptr, *kind, page};
                ++editors;
            }
        }
        m_pageEditorCounts << editors;
    }
    // Labels are matched only after all pages are read, so a label may sit on a different page
    // than its editor. A field without a label keeps a null label.
    for (auto& [tag, field] : byTag) {
        const auto label = labels.find(tag);
        field.label = label == labels.end() ? nullptr : label->second;
        m_fields << field;
    }
}

QStringList FieldModel::layoutCaptions() const {
    QStringList captions;
    for (const Field& field : m_fields)
        captions << (field.label ? field.label->text() : QString());
    return captions;
}

// Linear search over the packed list; -1 when the widget is not a field's editor.
int FieldModel::indexOfEditor(const QWidget* editor) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].editor == editor)
            return i;
    return -1;
}
