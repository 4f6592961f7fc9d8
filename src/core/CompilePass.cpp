#include "CompilePass.h"

#include <algorithm>
#include <string>

#include "ElementCore.h"
#include "Terminal.h"
#include "Trace.h"

namespace melvort {
namespace {

std::string ChannelText(const TIntList& channels) {
    std::string text;
    for (int32_t c : channels) {
        text += std::to_string(c);
        text += ' ';
    }
    return text;
}

}  // namespace

bool IsPlainChannelReference(const TKXElementCore& element) {
    return element.Tokens.size() == 1 && element.Channels.size() == 1;
}

void TCompilePass::CompileAll() {
    TDecodeLockGuard lock(terminal_.DecodeLock());
    terminal_.ClearReaders();
    terminal_.ClearWriters();
    elements_.ForEachElement([this](TKXElementCore& element) { Compile(element); });
    RebuildDisplayList();
}

void TCompilePass::Compile(TKXElementCore& element) {
    element.OutChannel = 0;
    element.Program.clear();
    element.Flat.Clear();
    element.Tokens.clear();
    element.Channels.clear();
    TLexer::Result lexed = lexer_.Tokenise(element.Source, element.Tokens, element.Channels);
    element.CompiledOk = lexed.ok;
    element.InputEmpty = lexed.empty;
    switch (element.InputKind) {
        case kNumericInput:
            CompileNumeric(element);
            break;
        case kStringInput:
            CompileSingleChannel(element);
            break;
        case kOutput:
            CompileOutput(element);
            break;
        case kInputOutput:
            CompileInputOutput(element);
            break;
        default:
            element.CompiledOk = false;
            break;
    }
}

void TCompilePass::CompileNumeric(TKXElementCore& element) {
    if (element.CompiledOk) {
        element.CompiledOk = parser_.Parse(element.Tokens, element.Program);
    }
    if (element.CompiledOk) {
        element.Flat.Build(element.Program);
        for (int32_t c : element.Channels) {
            terminal_.AddReader(c, &element);
        }
        if (TraceEnabled()) {
            Trace("Channeldependencies: ", ChannelText(element.Channels));
        }
    }
}

void TCompilePass::CompileSingleChannel(TKXElementCore& element) {
    if (element.CompiledOk && !IsPlainChannelReference(element)) {
        element.CompiledOk = false;
    }
    if (element.CompiledOk) {
        terminal_.AddReader(element.Channels.front(), &element);
        if (TraceEnabled()) {
            Trace("Channeldependency: ", std::to_string(element.Channels.front()));
        }
    }
}

void TCompilePass::CompileOutput(TKXElementCore& element) {
    if (element.CompiledOk && !IsPlainChannelReference(element)) {
        element.CompiledOk = false;
    }
    if (element.CompiledOk) {
        element.OutChannel = element.Channels.front();
        terminal_.AddWriter(element.OutChannel, &element);
    }
    // An output element reads no channel.
    element.Channels.clear();
}

void TCompilePass::CompileInputOutput(TKXElementCore& element) {
    if (!element.CompiledOk) {
        return;
    }
    element.CompiledOk = parser_.Parse(element.Tokens, element.Program);
    if (element.CompiledOk) {
        element.Flat.Build(element.Program);
        for (int32_t c : element.Channels) {
            terminal_.AddReader(c, &element);
        }
        element.InputIsExpression = !IsPlainChannelReference(element);
    }
}

void TCompilePass::RebuildDisplayList() {
    displayList_.clear();
    elements_.ForEachElement([this](TKXElementCore& element) {
        if (element.InDisplayList) {
            displayList_.push_back(&element);
        }
    });
}

void TCompilePass::RefreshTick() {
    if (OnTickStart) {
        OnTickStart();
    }
    for (TKXElementCore* element : displayList_) {
        if (element->Changed()) {
            element->UpdateDisplay();
        }
    }
    if (OnTickEnd) {
        OnTickEnd();
    }
    blinkOn_ = !blinkOn_;
    if (OnBlink) {
        OnBlink(blinkOn_);
    }
}

void TCompilePass::Forget(TKXElementCore* element) {
    TDecodeLockGuard lock(terminal_.DecodeLock());
    auto drop = [element](auto& list) {
        list.erase(std::remove(list.begin(), list.end(), element), list.end());
    };
    for (TKanal& k : terminal_.Kanal) {
        drop(k.Readers);
        drop(k.Writers);
    }
    drop(displayList_);
    element->ReaderMark = {};
    element->WriterMark = {};
}

}  // namespace melvort
