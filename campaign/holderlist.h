// The list operations that item and character records share. Records link
// to each other by index + 1 (0 none); a list head holds the first record's
// index + 1; each record keeps the holder code of the head that holds it.
// Walks stop after the table's size, whatever the links say.
#pragma once

#include "campaign/holder.h"
#include "platform/systypes.h"

template <typename Record, i32 N>
struct HolderList {
    static bool IsRecord(i32 i) { return i >= 0 && i < N; }

    // The record a link names, -1 for none or a link outside the table.
    static i32 Linked(u32 link)
    {
        i32 i = static_cast<i32>(link) - 1;
        return link != 0 && IsRecord(i) ? i : -1;
    }

    static i32 IsIn(Record (&table)[N], i32 record, const u32* head)
    {
        if (!IsRecord(record) || !head)
            return 0;
        i32 at = Linked(*head);
        for (i32 steps = 0; at >= 0 && steps < N; ++steps, at = Linked(table[at].next)) {
            if (at == record)
                return 1;
        }
        return 0;
    }

    static void Unlink(Record (&table)[N], i32 record, u32* head)
    {
        if (Holder_FromHead(head) == HOLDER_NONE || !IsIn(table, record, head))
            return;
        Record& r = table[record];
        i32 next = Linked(r.next), prev = Linked(r.prev);
        if (Linked(*head) == record)
            *head = next >= 0 ? static_cast<u32>(next + 1) : 0;
        else if (prev >= 0)
            table[prev].next = r.next;
        if (next >= 0)
            table[next].prev = r.prev;
        r.next = r.prev = 0;
        r.holder = HOLDER_NONE;
    }

    // A record held elsewhere leaves that list first.
    static void PushFront(Record (&table)[N], i32 record, u32* head, i32 characters)
    {
        u32 code = Holder_FromHead(head);
        if (!IsRecord(record) || code == HOLDER_NONE)
            return;
        Record& r = table[record];
        if (u32* old = Holder_Head(r.holder, characters))
            Unlink(table, record, old);
        if (IsIn(table, record, head))
            Unlink(table, record, head);
        i32 first = Linked(*head);
        r.next = *head;
        r.prev = 0;
        if (first >= 0)
            table[first].prev = static_cast<u32>(record + 1);
        *head = static_cast<u32>(record + 1);
        r.holder = code;
    }

    // Every record of the list that the test picks, out of it; the others
    // keep their order. The next link is read before a record leaves.
    static void UnlinkWhere(Record (&table)[N], u32* head, bool (*picks)(const Record&))
    {
        if (Holder_FromHead(head) == HOLDER_NONE || !picks)
            return;
        i32 at = Linked(*head);
        for (i32 steps = 0; at >= 0 && steps < N; ++steps) {
            i32 next = Linked(table[at].next);
            if (picks(table[at]))
                Unlink(table, at, head);
            at = next;
        }
    }

    // Every record of the list out of it, marked lost.
    static void LoseAll(Record (&table)[N], u32* head)
    {
        if (Holder_FromHead(head) == HOLDER_NONE)
            return;
        for (i32 steps = 0; steps < N; ++steps) {
            i32 first = Linked(*head);
            if (first < 0)
                break;
            Unlink(table, first, head);
            table[first].state = 1;
        }
        *head = 0;   // a head naming no record, or a looped list, ends empty
    }

    static i32 Nth(Record (&table)[N], const u32* head, i32 n)
    {
        if (!head || n < 1)
            return -1;
        i32 at = Linked(*head);
        for (i32 k = 1; at >= 0 && k <= N; ++k, at = Linked(table[at].next)) {
            if (k == n)
                return at;
        }
        return -1;
    }

    static void ResetLinks(Record (&table)[N], i32 count)
    {
        for (i32 i = 0; i < count && i < N; ++i)
            table[i].next = table[i].prev = 0;
    }
};
