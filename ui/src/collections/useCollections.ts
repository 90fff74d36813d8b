// The project's collections, the chosen tab (kept on this computer) and the
// rows of the open collection, read again with every binder change.
import { useCallback, useEffect, useRef, useState } from 'react';
import { organizationApi } from '../api/api';
import type { DocumentSummary } from '../api/types';
import type { BinderRow } from '../binder/binderModel';
import { readText, removeKey, writeText } from '../shell/localState';
import type { Collection } from './collectionModel';

const TAB_KEY = 'wm.binder.collection';

export interface CollectionsState {
  collections: Collection[];
  activeTab: string | null;
  active: Collection | null;
  items: DocumentSummary[];
  chooseTab(tab: string | null): void;
  /** Runs a command that answers with the whole list, which replaces the page's. */
  collectionAction(command: Promise<unknown>): Promise<boolean>;
}

export function useCollections(binder: BinderRow[], onError: (text: string) => void): CollectionsState {
  const [collections, setCollections] = useState<Collection[]>([]);
  const [activeTab, setActiveTab] = useState<string | null>(() => readText(TAB_KEY));
  const [items, setItems] = useState<DocumentSummary[]>([]);
  const report = useRef(onError);
  report.current = onError;

  useEffect(() => {
    organizationApi.listCollections().then(
      (list) => setCollections(list as unknown as Collection[]),
      () => undefined,
    );
  }, []);

  const chooseTab = useCallback((tab: string | null) => {
    setActiveTab(tab);
    if (tab) writeText(TAB_KEY, tab);
    else removeKey(TAB_KEY);
  }, []);

  const active = collections.find((c) => c.id === activeTab) ?? null;
  const activeKey = active ? JSON.stringify(active) : '';
  useEffect(() => {
    if (!active) {
      setItems([]);
      return;
    }
    let live = true;
    organizationApi.collectionItems(active.id).then(
      (rows) => live && setItems(rows as unknown as DocumentSummary[]),
      (reason) => live && report.current(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [activeKey, binder]);

  const collectionAction = useCallback(async (command: Promise<unknown>) => {
    try {
      setCollections((await command) as unknown as Collection[]);
      return true;
    } catch (reason) {
      report.current(String(reason));
      return false;
    }
  }, []);

  return { collections, activeTab, active, items, chooseTab, collectionAction };
}
