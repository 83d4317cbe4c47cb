#include "runtime/program_life.h"

#include <exception>
#include <utility>

#include "runtime/files.h"

namespace rt {
namespace {

void tell(const ProgramHost& host, const std::string& message) {
  if (host.tell) host.tell(message);
}

void giveConsoleBack(const ProgramHost& host) {
  if (host.giveConsoleBack) host.giveConsoleBack();
}

// A job still open when the program ends (it ended without waiting for a
// key after printing) is finished with a handler of its own that gives up at
// the first error; the program's handler is put back afterwards. Returns the
// printer error, 0 when the job got out or there was none.
int finishLastPrintJob(Runtime& rt) {
  if (!rt.printer.job) return 0;
  int failure = 0;
  ErrorHandler programHandler = std::move(rt.handler);
  rt.handler = [&](Runtime&, int number, int) {
    failure = number;
    return ErrorAction::Resume;
  };
  try {
    endPrintJob(rt);
  } catch (...) {
    failure = err::deviceFault;
  }
  rt.handler = std::move(programHandler);
  return failure;
}

int exitStatusOf(const ProgramLife& life) {
  int status = 0;
  switch (life.end) {
    case ProgramEnd::Ended: status = life.endStatus; break;
    case ProgramEnd::Failed:
    case ProgramEnd::NotStarted: status = 1; break;
    case ProgramEnd::Returned:
    case ProgramEnd::HandedOver:
    case ProgramEnd::ScriptEnded: break;
  }
  if (life.lastPrintoutError != 0 && status == 0) status = 1;  // the program's work did not all get out
  return status;
}

}  // namespace

ProgramLife runProgramLife(Runtime& rt, const ProgramHost& host, const std::function<void()>& start) {
  ProgramLife life;
  if (host.printerFromEnvironment && !configurePrinter(rt, life.failure)) {
    life.end = ProgramEnd::NotStarted;
    tell(host, life.failure);
    life.exitStatus = exitStatusOf(life);
    return life;
  }
  try {
    if (host.takeConsole) host.takeConsole();
    start();
  } catch (const ScriptEnded&) {
    life.end = ProgramEnd::ScriptEnded;
  } catch (const EndProgram& e) {
    life.end = ProgramEnd::Ended;
    life.endStatus = e.status;
  } catch (const ProgramHandedOver& h) {
    life.end = ProgramEnd::HandedOver;
    life.handedOverTo = h.name;
    life.handedOverPath = h.path;
  } catch (const std::exception& e) {
    if (!host.catchFailures) throw;
    life.end = ProgramEnd::Failed;
    life.failure = e.what();
    giveConsoleBack(host);
    tell(host, life.failure);
  } catch (...) {
    if (!host.catchFailures) throw;
    life.end = ProgramEnd::Failed;
    life.failure = "the program ended on an unexpected error";
    giveConsoleBack(host);
    tell(host, life.failure);
  }
  const bool programEnded =
      life.end != ProgramEnd::ScriptEnded && (life.end != ProgramEnd::Returned || host.returnEndsProgram);
  if (programEnded) life.lastPrintoutError = finishLastPrintJob(rt);
  closeAllFiles(rt);
  giveConsoleBack(host);
  if (life.lastPrintoutError != 0)
    tell(host,
         "the last printout could not be delivered (printer error " + std::to_string(life.lastPrintoutError) + ")");
  life.exitStatus = exitStatusOf(life);
  return life;
}

}  // namespace rt
