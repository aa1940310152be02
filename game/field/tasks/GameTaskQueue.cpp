/*
 * Runs tasks one after another from a line of entries, while finished ones may play on in a
 * parallel list. LoadTasks fills the name table that owns the tasks; entries_, current_ and
 * parallel_ only borrow pointers from it. Update drives the cycle: a finished task moves to
 * parallel_, its finish messages go to the field and NextTask starts the following entry. Calls
 * out of the queue can lead back into it and reload it, so generation_ is compared afterwards: a
 * changed value means that task pointers held from before are dead.
 */
#include "game/field/tasks/GameTaskQueue.h"

#include <algorithm>
#include <mutex>

#include "app/LuaRuntime.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/tasks/GameTaskKinds.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

// Only this queue accepts the kinds that work on the field.
GameTaskQueue gameFieldTaskQueue(true);
GameTaskQueue bookTaskQueue;
GameTaskQueue mainMenuTaskQueue;

GameTaskQueue::GameTaskQueue(bool withField) : withField_(withField) {}

GameTaskQueue::~GameTaskQueue() { Clear(); }

// Drops the borrowed pointers before the tasks behind them are freed. The raised generation_ tells
// an Update, NextTask or MouseClick still running further up the stack to stop using its task.
void GameTaskQueue::Clear()
{
    current_ = nullptr;
    entries_.clear();
    parallel_.clear();
    ++generation_;
    // Moved out first: a task's destructor never sees a half-emptied table.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    tasks.clear();
}

void GameTaskQueue::LoadTasks(const std::string& fileName)
{
    Clear();
    int size = 0;
    std::unique_ptr<char[]> text = ReadWholeFile(fileName, &size, 1);
    if (!text)
        return;
    // The parser works inside this buffer and needs a closing zero, which goes into the spare
    // byte. Buffer and document end with this function, so a task has to copy what it wants to
    // keep.
    text[static_cast<std::size_t>(size)] = 0;
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error& error) {
        LogError("Task list \"" + fileName + "\" could not be read: " + error.what());
        // The old tasks are gone by now, so a broken file leaves the queue empty.
        return;
    }
    const rapidxml::xml_node<char>* root = document.first_node();
    if (!root)
        return;
    for (const rapidxml::xml_node<char>* e = root->first_node("Task"); e; e = e->next_sibling("Task")) {
        const std::string type = Xml::RapidReadString(e, "type");
        const std::string name = Xml::RapidReadString(e, "name");
        if (type.empty())
            continue;
        if (!withField_ && IsFieldTaskType(type)) {
            LogMessage("Task \"" + name + "\" of type \"" + type + "\" in \"" + fileName +
                       "\" works on the field: skipped in this queue");
            continue;
        }
        std::unique_ptr<GameTask> task = MakeGameTask(type, *e);
        if (!task)
            continue;
        task->field = owner_;
        // A replaced task of the same name is freed here.
        tasks_[name] = std::move(task);
    }
}

void GameTaskQueue::SetGameField(GameField* field)
{
    owner_ = field;
    for (auto& [name, task] : tasks_)
        task->field = field;
}

void GameTaskQueue::ForgetGameField(GameField* field)
{
    // Compares first, so that a field going away late cannot detach the one that took its place.
    if (field && owner_ == field)
        SetGameField(nullptr);
}

GameTask* GameTaskQueue::FindTask(const std::string& name) const
{
    const auto it = tasks_.find(name);
    return it == tasks_.end() ? nullptr : it->second.get();
}

std::vector<std::string> GameTaskQueue::GetTaskNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : tasks_)
        names.push_back(entry.first);
    return names;
}

GameTask* GameTaskQueue::QueueTask(const std::string& parameter, const std::string& name)
{
    std::string chosen = name;
    // "Achieve" stands for a pool: the first finished plate of Achieve1 to Achieve5 is taken, or
    // Achieve6, unchecked, when none is free. Prepare makes a plate unfinished, so with all free,
    // two achievements in a row get Achieve1 and Achieve2 even before the first one shows.
    if (name == "Achieve") {
        chosen = "Achieve6";
        for (int i = 1; i <= 5; ++i) {
            GameTask* plate = FindTask("Achieve" + IntToString(i));
            if (plate && plate->IsFinished()) {
                chosen = "Achieve" + IntToString(i);
                break;
            }
        }
    }
    GameTask* task = FindTask(chosen);
    if (!task)
        return nullptr;
    task->Prepare();
    task->param = parameter;
    GameTaskEntry entry;
    entry.task = task;
    entries_.push_back(std::move(entry));
    return task;
}

void GameTaskQueue::SendToTask(GameTask* task, const Message& message)
{
    if (task)
        task->AcceptMessage(message);
}

void GameTaskQueue::AddFinishMessageToLastTask(const Message& message)
{
    // With nothing queued, the message is kept until NextTask next finds the queue empty.
    if (entries_.empty())
        finishFirst_.push_back(message);
    else
        entries_.back().finishMessages.push_back(message);
}

void GameTaskQueue::AddStartMessageToLastTask(const Message& message)
{
    if (entries_.empty())
        finishFirst_.push_back(message);
    else
        entries_.back().startMessages.push_back(message);
}

// Works on a list of its own, because the field's answer to a message may change the queue.
// Without a field the messages are dropped.
void GameTaskQueue::Deliver(std::vector<Message> messages)
{
    for (const Message& m : messages)
        if (owner_)
            owner_->AcceptMessage(m);
}

void GameTaskQueue::NextTask()
{
    if (entries_.empty()) {
        current_ = nullptr;
        std::vector<Message> first = std::move(finishFirst_);
        std::vector<Message> second = std::move(finishSecond_);
        finishFirst_.clear();
        finishSecond_.clear();
        Deliver(std::move(first));
        Deliver(std::move(second));
        AcceptMessage(Message("OnFinish"));
        return;
    }
    // The entry stays at the front while its task runs, so finish messages can still be attached
    // to it; Update removes it.
    GameTask* task = entries_.front().task;
    std::vector<Message> start = std::move(entries_.front().startMessages);
    entries_.front().startMessages.clear();
    // Current before the hand-over, so that a "Start" it causes finds the
    // queue running and starts nothing twice.
    current_ = task;
    const std::uint64_t generation = generation_;
    Deliver(std::move(start));
    // A start message may have reloaded or stopped the queue, and then this task is freed or no
    // longer wanted.
    if (generation == generation_ && current_ == task)
        task->Start();
}

void GameTaskQueue::ClearEntries()
{
    // Moved out first, so that a Close leading back into the queue cannot disturb this walk.
    std::deque<GameTaskEntry> entries = std::move(entries_);
    entries_.clear();
    const std::uint64_t generation = generation_;
    for (const GameTaskEntry& entry : entries) {
        if (generation != generation_)
            break;
        entry.task->Close(false);
    }
}

// Handles the queue's own commands; other messages go to the current task alone, not to the
// parallel ones. "Start" does nothing while a task is current, so RunTask can send it after each
// queueing.
void GameTaskQueue::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "Start") {
        if (!current_)
            NextTask();
    } else if (publisher == "NextTask") {
        NextTask();
    } else if (publisher == "ClearQueue") {
        // Unlike "Stop", this leaves current_ set, and the next Update asks it whether it has
        // finished.
        ClearEntries();
    } else if (publisher == "Stop") {
        ClearEntries();
        current_ = nullptr;
        parallel_.clear();
    } else if (publisher == "OnFinish") {
    } else if (publisher == "RunTask") {
        const std::string parameter = message.getVariables().findName("uin") ? message.getVariables().getString("uin") : "";
        QueueTask(parameter, message.getData());
        AcceptMessage(Message("Start"));
    } else if (current_) {
        current_->AcceptMessage(message);
    }
}

bool GameTaskQueue::InParallel(const GameTask* task) const
{
    return std::find(parallel_.begin(), parallel_.end(), task) != parallel_.end();
}

void GameTaskQueue::Update(float dt)
{
    const std::uint64_t generation = generation_;
    if (GameTask* task = current_) {
        task->Update(dt);
        if (generation != generation_)
            return;
        // IsFinished lets the next task begin, while a true from Update lets this one leave
        // parallel_. A "WaitStopEnergy" that got its message gives both, so it is moved, updated
        // again below and removed within one call.
        if (current_ == task && task->IsFinished()) {
            if (generation != generation_)
                return;
            parallel_.push_back(task);
            current_ = nullptr;
            if (!entries_.empty()) {
                std::vector<Message> finish = std::move(entries_.front().finishMessages);
                entries_.pop_front();
                Deliver(std::move(finish));
                if (generation != generation_)
                    return;
                // A finish message may have started the queue already.
                if (!current_)
                    NextTask();
            }
        }
    }
    // Walks a copy, since an update can change parallel_; InParallel then skips tasks that an
    // earlier one removed.
    const std::vector<GameTask*> walk = parallel_;
    for (GameTask* task : walk) {
        if (generation != generation_)
            return;
        if (!InParallel(task))
            continue;
        if (task->Update(dt) && generation == generation_) {
            const auto it = std::find(parallel_.begin(), parallel_.end(), task);
            if (it != parallel_.end())
                parallel_.erase(it);
        }
    }
}

void GameTaskQueue::DrawShades()
{
    if (current_)
        current_->DrawShade();
    for (GameTask* task : std::vector<GameTask*>(parallel_))
        task->DrawShade();
}

// Draws the tasks themselves, parallel ones on top; only the name line is kept for developer mode.
void GameTaskQueue::DrawDebug()
{
    if (current_)
        current_->Draw();
    for (GameTask* task : std::vector<GameTask*>(parallel_))
        task->Draw();
    auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    if (info && info->IsDeveloperMode()) {
        Render::BindFont("arial");
        const IPoint at = GameField::ActiveTaskLinePlace();
        Render::PrintTextAt(at.x, at.y, "Active task: " + (current_ ? current_->GetName() : std::string()), 1.0f);
    }
}

// Parallel tasks hear of the press, but the current task's answer alone decides whether it is
// taken.
bool GameTaskQueue::MouseClick(const IPoint& p)
{
    const std::uint64_t generation = generation_;
    for (GameTask* task : std::vector<GameTask*>(parallel_)) {
        if (generation != generation_)
            return false;
        if (InParallel(task))
            task->MouseDown(p);
    }
    if (generation != generation_ || !current_)
        return false;
    return current_->MouseDown(p);
}

void GameTaskQueue::MouseMove(const IPoint& p)
{
    if (current_)
        current_->MouseMove(p);
}

void GameTaskQueue::MouseUp(const IPoint& p)
{
    if (current_)
        current_->MouseUp(p);
}

std::string GameTaskQueue::GetActiveTaskName() const { return current_ ? current_->GetName() : std::string(); }

bool GameTaskQueue::IsActiveTaskPausingField() const { return current_ && current_->PausesField(); }

// The order matters: QueueTask resets the plate through Prepare, Init may then mark it finished
// when the achievement is unknown, and Start uploads the textures that Init picked.
bool QueueAchievementPlate(FieldTaskQueue& queue, const std::string& achievement)
{
    GameTask* plate = queue.QueueTask("", "Achieve");
    if (!plate)
        return false;
    queue.SendToTask(plate, Message("Init", achievement));
    queue.AcceptMessage(Message("Start"));
    return true;
}

// The shared_ptr handed out owns nothing, so releasing it does not delete the global queue.
void InstallGameTaskQueue(FieldServices& services)
{
    // The queue lives for the run; the field only borrows it.
    services.GameTaskQueue = [] { return std::shared_ptr<FieldTaskQueue>(std::shared_ptr<FieldTaskQueue>(), &gameFieldTaskQueue); };
    SetAchievementPlateHook([](const std::string& name) { QueueAchievementPlate(gameFieldTaskQueue, name); });
}

void ClearTaskQueues()
{
    // Holding the script lock keeps scripts that run under it away from tasks being freed. The
    // hook goes first, so that a later achievement no longer reaches the emptied queue.
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    SetAchievementPlateHook(nullptr);
    gameFieldTaskQueue.Clear();
    bookTaskQueue.Clear();
    mainMenuTaskQueue.Clear();
}
