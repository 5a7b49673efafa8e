#pragma once
// Why a file cannot be read or written, in Portuguese whatever the system's language: the common
// causes have words of their own; any other keeps the system's text after a Portuguese sentence.

#include <QString>

// Why the file cannot be opened for reading: it does not exist (nor its folder), it is a folder,
// the program's user may not read it, a part of its path is not a folder. sistema is the text that
// came with the failure, kept for a cause without words of its own.
QString MotivoArquivoNaoLido(const QString& caminho, const QString& sistema);
// "arquivo <caminho> não pode ser aberto: " and MotivoArquivoNaoLido.
QString MensagemArquivoNaoAberto(const QString& caminho, const QString& sistema);
// Why the file cannot be created or written: its folder does not exist (and cannot be created,
// when criaPasta), a part of its path is not a folder, the program's user may not write in its
// folder or on it, its disk allows only reading, the disk is full. Asked of the system after a
// failure; sistema as for MotivoArquivoNaoLido.
QString MotivoArquivoNaoGravado(const QString& caminho, const QString& sistema = {}, bool criaPasta = false);
