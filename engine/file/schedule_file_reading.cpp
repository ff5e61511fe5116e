#include <memory>
#include <optional>
#include <string>

#include "base/scope_exit.h"
#include "engine/errors.h"
#include "engine/fields/field_diagnosis.h"
#include "engine/file/schedule_layout.h"
#include "engine/file/schedule_text_decoding.h"
#include "engine/format.h"
#include "engine/schedule_vocabulary.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/launch_show.h"
#include "engine/scheduler/task_diagnosis.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/task_text.h"
#include "engine/task_values.h"

namespace zarn {

// One reading of a schedule file: the parser, the texts of the task being
// read and the counters of the debug lines. It logs and sets the log folder
// through the manager, and keeps what it finds for the manager to take.
class ScheduleReading {
 public:
  // Reads bytes when given, else the file at path.
  ScheduleReading(TZarnManage& manager, const std::string& path, const std::string* bytes)
      : FManager(manager), FPath(path), FBytes(bytes), FParser(manager.System()) {}

  // Throws at the first fault, the log's included; what was found so far
  // stays to be taken.
  void Run();

  TZarnManage::TaskList& Tasks() { return FTasks; }
  const std::string& FormatVersion() const { return FFormatVersion; }
  const std::optional<std::string>& DeclaredEncoding() const { return FDeclaredEncoding; }
  // The file as it was read, once read through.
  std::optional<TZarnManage::Reading>& Reading() { return FReading; }
  // Where the file was read by guess, as far as the reading got.
  std::vector<TReadingNote> Notes() const { return FParser.PlacedNotes(); }

 private:
  TZarnManage& FManager;
  const std::string FPath;
  const std::string* FBytes;
  TZarntabParser FParser;

  TZarnManage::TaskList FTasks;
  std::string FFormatVersion;
  std::optional<std::string> FDeclaredEncoding;
  std::optional<TZarnManage::Reading> FReading;

  // The texts of the task element being read. They outlive its end tag: an
  // end tag without a start tag makes a task of what they hold.
  TTaskTexts FPending;

  int FTaskCount = 0;
  int FPartCount = 0;
  // The notes taken before the task element being read began.
  std::size_t FNotesBeforeTask = 0;

  bool Debugging() const { return FManager.LogLevel() == llDebug; }
  void HandlePart(const TPartMeaning& meaning, const ScheduleLayoutScan& structure);
  void OnRoot(const ScheduleLayoutScan& structure);
  void OnTaskStart();
  void OnTaskEnd();
};

void ScheduleReading::Run() {
  FManager.Logger(FPath + " parse start.");
  FParser.SetNormalize(true);
  // Kept once read through, so that a save can tell whether the file changed.
  std::string bytes = FBytes ? *FBytes : FManager.System().LoadFile(FPath);
  FParser.LoadFromBuffer(bytes);
  ScheduleLayoutScan structure(bytes, FParser);
  while (FParser.Scan()) {
    ++FPartCount;
    const TPartMeaning meaning = structure.OnPart();
    if (Debugging()) FManager.Logger(Format("parse loop #%d", FPartCount));
    HandlePart(meaning, structure);
  }
  const std::vector<TReadingNote> notes = FParser.PlacedNotes();
  if (!notes.empty()) FManager.Logger(NotesLogLine(FPath, notes));
  FManager.Logger(FPath + " parse end.");
  auto found = std::make_shared<const TScheduleLayout>(structure.Finish());
  FReading = TZarnManage::Reading{FPath, std::move(bytes), std::move(found)};
}

void ScheduleReading::HandlePart(const TPartMeaning& meaning, const ScheduleLayoutScan& structure) {
  const TXmlPartKind kind = FParser.PartKind();
  if (kind == pkXmlDeclaration) FDeclaredEncoding = FParser.DeclaredEncoding();
  switch (meaning.role) {
    case TPartRole::prRoot:
      OnRoot(structure);
      break;
    case TPartRole::prElementBeforeRoot: {
      const std::string format = FManager.System().WideToAnsi(
          u"設定ファイル( %s )のパース中にエラーが発生しました。"
          u"zarntab-xmlとして正しくありません。zarntab要素が見つかりませんでした。");
      throw Exception(Format(format.c_str(), FPath.c_str()));
    }
    case TPartRole::prTaskStart:
      OnTaskStart();
      break;
    case TPartRole::prValueText:
      FPending.*InfoOf(meaning.value).member = FParser.Content();
      break;
    case TPartRole::prTaskEnd:
      OnTaskEnd();
      break;
    case TPartRole::prOther:
      break;
  }
  if (Debugging() && (kind == pkText || kind == pkCData)) {
    FManager.Logger("element->content " + FParser.Name() + "->" + TaskTextForLog(FManager.System(), FParser.Content()));
  }
}

void ScheduleReading::OnRoot(const ScheduleLayoutScan& structure) {
  FFormatVersion = structure.FormatVersion();
  // The log folder is a path of the ANSI calls, as it always was.
  FManager.SetLogDir(TaskTextToAnsi(FManager.System(), FParser.Attribute(kLogDirAttribute)));
  FManager.Logger("zarntab element found. ver." + FFormatVersion + " LogDir=" + FManager.LogDir());
}

void ScheduleReading::OnTaskStart() {
  FNotesBeforeTask = FParser.Notes().size();
  FPending = DefaultTaskTexts();
  if (!NamesTaskByChild(FFormatVersion)) FPending.name = FParser.Attribute(kNameAttribute);
  ++FTaskCount;
  if (Debugging()) FManager.Logger(Format("task [#%d] element found.", FTaskCount));
}

void ScheduleReading::OnTaskEnd() {
  // In the list before its setters run, so that a failing line below still
  // frees it with the others.
  FTasks.push_back(std::make_unique<TCronTask>(FManager));
  FParser.AssignNotesToTask(FNotesBeforeTask, static_cast<int>(FTasks.size() - 1));
  FNotesBeforeTask = FParser.Notes().size();
  TCronTask& task = *FTasks.back();
  task.SetTexts(FPending);
  if (Debugging()) task.DumpSlots();
  ISystem& system = FManager.System();
  const std::string name = TaskTextForLog(system, task.Name());
  std::string line = "task:" + name + " loaded.";
  for (const TaskValueInfo& info : kTaskValueInfo) {
    if (info.inLoadLine) line += std::string(" ") + info.element + ":" + TaskTextForLog(system, FPending.*info.member);
  }
  FManager.Logger(line);
  for (const MisreadField& misread : MisreadFields(task)) {
    FManager.Logger("task:" + name + " " + TaskTextForLog(system, DescribeMisread(misread)));
  }
  for (const std::string& misread : MisreadValues(FPending)) {
    FManager.Logger("task:" + name + " " + TaskTextForLog(system, misread));
  }
  if (!task.Enabled()) FManager.Logger(name + "\tis off.");
}

void TZarnManage::ParseFile(const std::string& path) { ReadSchedule(path, nullptr); }

void TZarnManage::ReadSchedule(const std::string& path, const std::string* bytes) {
  // A log directory that cannot be written fails the reading that named it;
  // kept, it would fail every later reading at its first line.
  const std::string logDirBefore = LogDirText();
  // The lines go to the log in blocks, or with the save that holds them;
  // after a failure, the lines before it still go if they can.
  TRunLog::Gather logLines(FRunLog);
  ClearTasks();
  FSchedule.reading.reset();
  FSchedule.notes.clear();
  FSchedule.header.formatVersion.clear();
  ScheduleReading reading(*this, path, bytes);
  // The version and the encoding stand as far as the reading got.
  const ScopeExit takeHeader([this, &reading] {
    FSchedule.header.formatVersion = reading.FormatVersion();
    if (reading.DeclaredEncoding()) FSchedule.header.encoding = *reading.DeclaredEncoding();
  });
  try {
    reading.Run();
    logLines.Finish();
  } catch (...) {
    FSchedule.notes = reading.Notes();
    // Any failure, a handler's or the log's, discards every task read.
    RetireTasks(reading.Tasks());
    ClearTasks();
    SetLogDir(logDirBefore);
    throw;
  }
  ListTasks(std::move(reading.Tasks()));
  FSchedule.reading = std::move(reading.Reading());
  FSchedule.notes = reading.Notes();
  FFileRemoved = false;
}

}  // namespace zarn
