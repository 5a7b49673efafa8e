#include "support/test_support.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace testing_support {

TempDir::TempDir() {
  if (!dir_.isValid()) throw std::runtime_error("temporary folder");
}

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
  QFile f(file(name));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("writing a test file");
  return f.fileName();
}

FreshDatabase::FreshDatabase() {
  db.create(dir.file("TESTE.GDB"), "SYSDBA", "masterkey");
  tr.start();
}

void FreshDatabase::exec(const QString& sql) {
  fb::Statement s(db, tr);
  s.prepare(sql);
  s.execute();
  tr.commitRetaining();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void TravasProprias(QProcess& processo, const TempDir& travas) {
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
  processo.setProcessEnvironment(ambiente);
}

}  // namespace testing_support

namespace testing_support {

bool PoeAcl(const QString& caminho, const QStringList& nomeadas, bool padrao) {
  // The kernel's form (linux/posix_acl_xattr.h): version 2, then entries of tag, permissions and id,
  // little-endian, in the order of their tags and, among named ones, of their ids.
  enum : quint16 { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
  struct Entrada {
    quint16 tag, perm;
    quint32 id;
  };
  const QByteArray p = QFile::encodeName(caminho);
  struct stat st {};
  if (::stat(p.constData(), &st) != 0) return false;
  const auto bits = [](const QString& t) {
    return quint16((t.contains('r') ? 4 : 0) | (t.contains('w') ? 2 : 0) | (t.contains('x') ? 1 : 0));
  };
  std::vector<Entrada> e{{UserObj, quint16(st.st_mode >> 6 & 7), 0xFFFFFFFF},
                         {GroupObj, quint16(st.st_mode >> 3 & 7), 0xFFFFFFFF},
                         {Other, quint16(st.st_mode & 7), 0xFFFFFFFF}};
  int mascara = -1;
  quint16 uniao = quint16(st.st_mode >> 3 & 7);
  for (const QString& n : nomeadas) {
    const QStringList f = n.split(':');
    if (f.size() != 3) return false;
    if (f[0] == "m") {
      mascara = bits(f[2]);
      continue;
    }
    e.push_back({f[0] == "u" ? User : Group, bits(f[2]), f[1].toUInt()});
    uniao |= bits(f[2]);
  }
  e.push_back({Mask, quint16(mascara >= 0 ? mascara : uniao), 0xFFFFFFFF});
  std::sort(e.begin(), e.end(), [](const Entrada& a, const Entrada& b) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; });
  QByteArray xattr;
  const auto poe = [&xattr](quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i) xattr.append(char(v >> (8 * i) & 0xFF));
  };
  poe(2, 4);
  for (const Entrada& x : e) {
    poe(x.tag, 2);
    poe(x.perm, 2);
    poe(x.id, 4);
  }
  return ::setxattr(p.constData(), padrao ? "system.posix_acl_default" : "system.posix_acl_access", xattr.constData(),
                    size_t(xattr.size()), 0) == 0;
}

bool TemAcl(const QString& caminho, bool padrao) {
  return ::getxattr(QFile::encodeName(caminho).constData(), padrao ? "system.posix_acl_default" : "system.posix_acl_access",
                    nullptr, 0) > 0;
}

}  // namespace testing_support
