#pragma once
// Entry fields that refuse certain characters as they are typed or pasted.
#include <QString>
#include <QValidator>

class QLineEdit;

namespace jxc {

// Refuses any text holding one of the given characters.
class RefuseCharsValidator : public QValidator {
    Q_OBJECT
public:
    explicit RefuseCharsValidator(const QString &refused, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
    QString refused() const { return m_refused; }

private:
    QString m_refused;
};

// The characters that names and text fields refuse: ! " # $ % & ' , ? @
QString refusedNameChars();

// Makes the field refuse refusedNameChars() as they are typed.
void refuseNameChars(QLineEdit *edit);

} // namespace jxc
